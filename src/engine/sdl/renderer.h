#pragma once
// The SDL renderer behind the engine's draw list: a resizable window with the logical screen
// letterboxed in it, or headless into an RGBA surface (no display needed). A turned, mirrored
// or changing-size command is a quad drawn through SDL_RenderGeometry with its full transform,
// so rotations, scales and turns about the y axis look right; upright rectangles, texts and
// sprites at steady sizes are plain fills and copies. Textures of sprites and of rendered texts
// are cached; a frame in which nothing changed allocates nothing. The frame is kept between
// frames and only the parts that changed are drawn again (`setDrawWhole` draws every frame
// whole, the plain rule).
#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render_list.h"
#include "engine/sdl/text.h"

namespace eng {

class SdlRenderer : public RenderBackend {
  public:
    static constexpr int kWidth = 1280, kHeight = 720;

    // Needs SDL's video subsystem. Null (logged) when no window or renderer can be made.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title = "Rummy",
                                                     int width = kWidth, int height = kHeight,
                                                     bool vsync = true);
    // Needs nothing started: a software renderer drawing into a surface.
    static std::unique_ptr<SdlRenderer> createHeadless(
        FontFiles fonts = FontFiles::fromEnvironment());
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list, Color clear) override;
    bool saveScreenshot(const std::string& path) override;
    // The last frame at the logical size, as RGBA32 (the caller frees it); null before the
    // first frame.
    SDL_Surface* readFrame();

    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Headless: the surface drawn into (ARGB8888, the logical size).
    SDL_Surface* surface() const { return surface_; }
    TextRenderer& text() { return text_; }
    uint64_t frameCount() const { return frame_; }
    // Every frame drawn whole instead of only where it changed (the plain rule the partial
    // redraw is compared with).
    void setDrawWhole(bool on) { drawWhole_ = on; }
    // The next frame is drawn whole: the kept picture was lost (a window's device reset).
    void invalidate() override { whole_ = true; }

    // Text textures kept for reuse, least recently drawn dropped first; entries drawn in the
    // current frame are never dropped.
    void setTextCacheLimits(size_t maxEntries, size_t maxBytes);
    struct Stats {
        size_t spriteTextures = 0;
        size_t textTextures = 0;
        size_t textBytes = 0;
        int textRenders = 0;  // rasterised texts since creation (cache misses)
        int drawCalls = 0;    // geometry batches and copies in the last frame
        size_t spriteVariants = 0;  // smaller copies of sprites kept for the sizes drawn
        int decodes = 0;            // pictures decoded (or converted) since creation
        long redrawnPixels = 0;     // pixels drawn again in the last frame (overlaps twice)
    };
    Stats stats() const;

    // Where a text command's letters land on the logical screen (y up): the box round its inked
    // pixels as drawn, scaled and centred. None for a command that draws no text.
    struct InkBox {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    std::optional<InkBox> textInk(const DrawCommand& c);

  private:
    SdlRenderer(SDL_Window* w, SDL_Renderer* r, SDL_Surface* s, FontFiles fonts);

    // A picture as a texture and, headless, as a run-length encoded surface blitted straight
    // into the frame: its transparent runs are skipped and its opaque runs copied, so only the
    // edges are blended. SDL keeps alpha textures unencoded, as it may need to read them back.
    struct Image {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // made on the first upright copy
        bool surfaceTried = false;
        int width = 0, height = 0;
        bool opaque = false;   // no pixel with alpha below 255
        uint64_t serial = 0;   // names the pixels in what the frame draws
        void release();
    };
    // A smaller copy for a size the picture is drawn at, frame after frame.
    struct Variant {
        Image image;
        uint64_t lastFrame = 0;
    };
    struct SpriteTexture {
        Image image;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
        std::vector<Variant> variants;
        struct Asked {
            int w, h;
            uint64_t frame;
        };
        std::vector<Asked> asked;  // sizes drawn once, made into variants when drawn again
        // The decoded picture, kept a few frames: the texture, the reduced copies and the
        // straight-to-frame surface are all made from one decode.
        SDL_Surface* decoded = nullptr;
        uint64_t decodedFrame = 0;
        void release();
    };
    struct TextEntry {
        std::string text, family;
        int size;
        FontStyle style;
        Align align;
        int wrap;
        SDL_Texture* texture = nullptr;  // null when nothing could be drawn
        int width = 0, height = 0;
        // The rows and columns holding ink, ends exclusive (all 0 for a blank text).
        int inkTop = 0, inkBottom = 0, inkLeft = 0, inkRight = 0;
        bool indic = false;  // holds Devanagari or Gujarati letters
        uint64_t serial = 0;
        uint64_t lastFrame = 0;
    };
    using TextList = std::list<TextEntry>;
    struct TextKey {
        std::string_view text, family;
        int size;
        FontStyle style;
        Align align;
        int wrap;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct LabelSlot {
        uint32_t version = 0;
        bool valid = false;
        TextList::iterator entry;
        uint64_t lastFrame = 0;
    };

    // Where a text's texture goes in its node's space: the top-left corner (y up) and the
    // drawn size.
    struct TextPlace {
        float x0, y1, w, h;
    };
    static TextPlace placeText(const DrawCommand& c, const TextEntry& e);
    void drawCommand(const DrawCommand& c);
    SDL_Texture* spriteTexture(const Sprite& s);
    SDL_Surface* decode(const Sprite& s, const char** why);
    // The sprite's decoded picture, owned by its entry; decoded on the first ask.
    SDL_Surface* decodedFor(const Sprite& s, SpriteTexture& e, const char** why);
    void dropDecoded();
    Image makeImage(SDL_Surface* argb);
    SDL_Surface* encoded(SDL_Surface* argb, bool opaque);
    // An opaque decode as its own blit surface, shared rather than copied.
    SDL_Surface* shared(SDL_Surface* decoded);
    // Software only: an upright, unmirrored sprite at a whole-pixel size is copied rectangle to
    // rectangle from a texture of exactly that size, if it has one or it is worth making.
    bool copySprite(const Sprite& s, const Affine& xf, float hw, float hh, SDL_Color col);
    Image* imageFor(const Sprite& s, int w, int h);
    // The surface the frame is drawn into, when sprites may be blitted straight into it.
    SDL_Surface* frameSurface() const { return window_ ? nullptr : surface_; }
    SpriteTexture* spriteEntry_ = nullptr;  // of the texture spriteTexture() last gave
    const TextEntry* textEntry(const Label& l, int wrap);
    // What a frame draws, gathered before any of it is drawn: the parts that match the last
    // frame's are left as they are on the kept picture.
    struct Op {
        enum class Type : uint8_t { Fill, Copy, Blit, Geometry };
        Type type = Type::Fill;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color col{};
        SDL_Rect rect{};  // where it lands (geometry: the pixels it may touch)
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // Blit: run-length encoded, into the frame
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        uint64_t key = 0;  // what it draws and where; equal keys draw equal pixels
    };
    struct Shown {
        uint64_t key;
        SDL_Rect rect;
    };
    void addOp(Op op, uint64_t serial);
    // The rectangles to draw again, from the last frame's ops and this one's.
    void findDamage();
    void drawOps(const SDL_Rect* clip);
    void runOp(const Op& op);
    void quad(SDL_Texture* tex, SDL_BlendMode blend, uint64_t serial, const Affine& xf, float x0,
              float y0, float x1, float y1, SDL_Color col);
    void screenQuad(SDL_Texture* tex, uint64_t serial, float x, float y, float w, float h,
                    SDL_Color col);
    // Triangles joined to the batch before them when it has the same texture and blending.
    void addGeometry(SDL_Texture* tex, SDL_BlendMode blend, uint64_t serial, const SDL_Vertex* v,
                     int nv, const int* idx, int ni);
    // An upright rectangle as a plain (blended) fill; false when it is turned.
    bool fillRect(const Affine& xf, float hw, float hh, SDL_Color col);
    // A text at its own size as a plain copy, tinted.
    void copyText(SDL_Texture* tex, uint64_t serial, float x, float y, int w, int h,
                  SDL_Color col);
    void evictText();
    void sweep();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* target_ = nullptr;  // window mode: the logical screen, scaled into the window
    bool software_ = false;
    TextRenderer text_;

    std::unordered_map<uint64_t, SpriteTexture> sprites_;
    std::vector<uint64_t> failedSprites_;  // ids already reported
    TextList texts_;                       // most recently drawn first
    std::unordered_map<TextKey, TextList::iterator, TextKeyHash> textIndex_;
    std::unordered_map<const Label*, LabelSlot> labels_;
    size_t textBytes_ = 0, maxTextEntries_ = 512, maxTextBytes_ = 64u << 20;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<uint32_t> scratch_;  // pixels of the variant being made
    std::vector<Op> ops_;
    std::vector<Shown> shown_, nowShown_;  // the last frame's ops and this one's
    std::vector<SDL_Rect> damage_;
    bool drawWhole_ = false, whole_ = true;
    Color lastClear_{};
    long redrawnPixels_ = 0;
    uint64_t serial_ = 0;
    int drawCalls_ = 0;
    int decodes_ = 0;
    SDL_BlendMode fillMode_ = SDL_BLENDMODE_BLEND;  // the renderer's draw blend mode
    bool clipped_ = false;
    std::vector<uint64_t> decodedIds_;  // sprites holding a decoded picture
    uint64_t frame_ = 0;
};

}  // namespace eng
