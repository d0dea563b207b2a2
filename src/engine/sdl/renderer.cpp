/*
 * Turns a DrawList into pixels through SDL, redrawing just the parts that changed. render records
 * the commands as ops, keyed by a hash of their look, and compares the keys with the previous
 * frame's to find the damaged rectangles; a large change, or a frame that was not kept, is drawn
 * whole. Ops hold bare pointers into the sprite and text caches, so an entry stamped with the
 * current frame_ must not be evicted. spriteTexture has to run before copySprite and imageFor,
 * which use the entry it leaves in spriteEntry_. Screenshots read back the last rendered frame.
 */
#include "engine/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/asset_paths.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/later_files.h"
#include "engine/log.h"
#include "engine/sdl/sprite_pixels.h"

namespace eng {
namespace {

constexpr uint64_t kSweepEvery = 120;         // frames between cache sweeps
constexpr uint64_t kSpriteKeepFrames = 1800;  // a sprite not drawn this long gives its texture up
// A slot is dropped by the first sweep that finds it unused for more than this many frames. Sweeps
// run at frames 120, 240, 360: a slot last used at 119 goes at 240, one last used at 120 stays
// until 360.
constexpr uint64_t kLabelKeepFrames = 120;
constexpr size_t kVariantsPerSprite = 4;
constexpr size_t kAskedSizes = 4;
// Frames a decoded picture is kept unused: a reduced copy is made on the second frame a size
// is drawn, from the same decode as the texture.
constexpr uint64_t kDecodeKeepFrames = 2;

// Adding 0.5 before the cut rounds to the nearest step: 0.5 becomes 127.5, then 128.
SDL_Color toSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Tells a pure move from a transform that scales, turns or mirrors: a mirrored axis has -1 on the
// diagonal and fails. The tolerance absorbs rounding from multiplied transforms.
bool axisAlignedUnitScale(const Affine& xf) {
    constexpr float e = 1e-4f;
    return std::fabs(xf.m[0][0] - 1) < e && std::fabs(xf.m[1][1] - 1) < e &&
           std::fabs(xf.m[0][1]) < e && std::fabs(xf.m[1][0]) < e;
}

}  // namespace

namespace {
// Where a rendered text (alpha = coverage) has ink: coverage of an eighth and more, so the
// faint fringe of smoothing does not count.
template <class Entry>
void findInk(SDL_Surface* s, Entry& e) {
    constexpr uint32_t kInk = 32;
    // Starts inside out, so the first inked pixel sets all four. Bottom and right lie one past the
    // ink: ink in rows 3 to 7 gives 3 and 8.
    int top = s->h, bottom = 0, left = s->w, right = 0;
    if (SDL_LockSurface(s) == 0) {
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] >> 24) < kInk) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        SDL_UnlockSurface(s);
    }
    // Without ink the box is still inside out; it becomes zero, and a zero height is what
    // placeText and textInk test for.
    if (bottom <= top) top = bottom = left = right = 0;
    e.inkTop = top;
    e.inkBottom = bottom;
    e.inkLeft = left;
    e.inkRight = right;
    // Devanagari (U+0900..097F) is E0 A4/A5 in UTF-8, Gujarati (U+0A80..0AFF) E0 AA/AB.
    e.indic = false;
    for (size_t i = 0; i + 1 < e.text.size() && !e.indic; ++i) {
        const auto a = static_cast<unsigned char>(e.text[i]);
        const auto b = static_cast<unsigned char>(e.text[i + 1]);
        e.indic = a == 0xE0 && (b == 0xA4 || b == 0xA5 || b == 0xAA || b == 0xAB);
    }
}
}  // namespace

// The values are mixed into the running hash in turn, so the order of the fields matters. A clash
// costs time, not correctness, as the map still compares whole keys.
size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>()(k.family));
    mix(static_cast<size_t>(k.size));
    mix(static_cast<size_t>(k.style) | static_cast<size_t>(k.align) << 4);
    mix(static_cast<size_t>(k.wrap));
    return h;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int width,
                                                       int height, bool vsync) {
    // Set before the constructor makes the target texture, which takes its scaling from this hint:
    // 1 is linear, so the finished frame is smoothed when stretched to the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* w =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::write(std::string("render: cannot create a window: ") + SDL_GetError());
        return nullptr;
    }
    // The program's icon for the task bar; without the file the window keeps the system's.
    if (SDL_Surface* icon = IMG_Load((AssetPaths::assetsDir() + "/icon.png").c_str())) {
        SDL_SetWindowIcon(w, icon);
        SDL_FreeSurface(icon);
    }
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Three tries, each asking for less: accelerated, then whatever driver supports the flags,
    // then no flags at all. The last may lack render targets, which the constructor tests for.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | flags);
    if (!r) r = SDL_CreateRenderer(w, -1, flags);
    if (!r) r = SDL_CreateRenderer(w, -1, 0);
    if (!r) {
        Log::write(std::string("render: cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, kWidth, kHeight);
    return std::unique_ptr<SdlRenderer>(
        new SdlRenderer(w, r, nullptr, FontFiles::fromEnvironment()));
}

// The software renderer draws straight into s, which therefore has to live longer than r. The
// constructor takes both over; when no renderer can be made, s is freed here.
std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(FontFiles fonts) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::write(std::string("render: cannot create the frame surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::write(std::string("render: cannot create a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, r, s, std::move(fonts)));
}

SdlRenderer::SdlRenderer(SDL_Window* w, SDL_Renderer* r, SDL_Surface* s, FontFiles fonts)
    : window_(w), renderer_(r), surface_(s), text_(std::move(fonts)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // A window can end up with a software renderer too, so this is asked of SDL, not taken from
    // the missing window. drawCommand uses it to choose plain copies over triangles.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // What a window shows may be lost after presenting, so its frames are drawn to a texture that
    // is kept; partial redraws and readFrame depend on it. The headless surface keeps its pixels
    // by itself.
    if (window_) {
        if (SDL_RenderTargetSupported(renderer_)) {
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        }
        if (!target_) Log::write("render: no render targets; screenshots are unavailable");
    }
    vertices_.reserve(4 * 1024);
    indices_.reserve(6 * 1024);
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer, which would free them itself and leave these pointers
    // dangling. The surface follows the renderer that draws into it, and the window comes last.
    for (auto& [id, st] : sprites_) st.release();
    for (auto& e : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlRenderer::setTextCacheLimits(size_t maxEntries, size_t maxBytes) {
    maxTextEntries_ = maxEntries;
    maxTextBytes_ = maxBytes;
    evictText();
}

// drawCalls and redrawnPixels describe the last frame, while decodes adds up over the renderer's
// life. spriteTextures counts cache entries, among them sprites that failed to load.
SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s;
    s.spriteTextures = sprites_.size();
    s.textTextures = texts_.size();
    s.textBytes = textBytes_;
    s.textRenders = text_.renderCount();
    s.drawCalls = drawCalls_;
    s.decodes = decodes_;
    s.redrawnPixels = redrawnPixels_;
    for (const auto& [id, st] : sprites_) s.spriteVariants += st.variants.size();
    return s;
}

void SdlRenderer::render(const DrawList& list, Color clear) {
    // Raised first, so cache entries stamped during this frame carry its number. The first frame
    // is 1, which leaves 0 to mean that nothing was drawn.
    ++frame_;
    drawCalls_ = 0;
    ops_.clear();
    vertices_.clear();
    indices_.clear();
    for (const DrawCommand& cmd : list) drawCommand(cmd);
    nowShown_.clear();
    for (const Op& op : ops_) nowShown_.push_back({op.key, op.rect});

    if (target_) SDL_SetRenderTarget(renderer_, target_);
    const SDL_Color c = toSdl(clear);
    // A window without a target is drawn into the window's own buffers, which are not kept.
    const bool kept = !window_ || target_;
    const bool sameClear = std::memcmp(&clear, &lastClear_, sizeof clear) == 0;
    // whole_ lasts one frame and is cleared below; drawWhole_ is left as it was set. findDamage
    // runs only when the previous frame's pixels are there to build on.
    bool whole = !kept || drawWhole_ || whole_ || !sameClear;
    if (!whole) {
        findDamage();
        long area = 0;
        for (const SDL_Rect& r : damage_) area += static_cast<long>(r.w) * r.h;
        // Most of the screen changed: one pass over all of it costs less than several.
        whole = area > static_cast<long>(kWidth) * kHeight * 3 / 5;
    }
    if (whole) {
        // fillMode_ mirrors the blend mode last given to SDL, so setting it is skipped when
        // unchanged. A direct call that leaves fillMode_ behind would make later fills use the
        // wrong mode.
        if (fillMode_ != SDL_BLENDMODE_BLEND) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            fillMode_ = SDL_BLENDMODE_BLEND;
        }
        if (window_ && !target_) {
            // A window of another shape than the game's letterboxes one way whichever side is
            // longer: black bars, and nothing drawn past the game's own area (a wide
            // background showed at the sides of a wide window, not above a tall one).
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            const SDL_Rect all{0, 0, kWidth, kHeight};
            SDL_RenderSetClipRect(renderer_, &all);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &all);
        } else {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(renderer_);
        }
        drawOps(nullptr);
        redrawnPixels_ = static_cast<long>(kWidth) * kHeight;
    } else {
        redrawnPixels_ = 0;
        // Each rectangle is cleared and everything over it drawn again in order, so a pixel
        // in two of them comes out the same from each.
        for (const SDL_Rect& r : damage_) {
            SDL_RenderSetClipRect(renderer_, &r);
            // Without blending the fill replaces the old pixels, as SDL_RenderClear does. With a
            // clear colour of alpha 128, blending would leave about half of the old picture
            // showing.
            if (fillMode_ != SDL_BLENDMODE_NONE) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                fillMode_ = SDL_BLENDMODE_NONE;
            }
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &r);
            drawOps(&r);
            redrawnPixels_ += static_cast<long>(r.w) * r.h;
        }
        // Left in place, the last rectangle would cut a later whole pass.
        if (!damage_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // From here shown_ describes the pixels in the kept frame, which the next findDamage starts
    // from. The swap also lets both vectors keep their memory.
    shown_.swap(nowShown_);
    whole_ = false;
    lastClear_ = clear;
    if (window_) {
        if (target_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);  // the letterbox bars
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    } else {
        // Nothing is presented without a window, so the flush is what makes the queued commands
        // land in the surface.
        SDL_RenderFlush(renderer_);
    }
    dropDecoded();
    if (frame_ % kSweepEvery == 0) sweep();
}

namespace {
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool contains(const SDL_Rect& outer, const SDL_Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
}
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Order counts, so the same values mixed in another order give another key. Equal keys are taken
// as equal looks with no further comparison, so whatever changes a pixel must go into the key.
uint64_t mixKey(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
// Hashes the raw memory as 32-bit words. A type with padding must not be used: the stray bytes
// could make equal values differ. SDL_Color has one word, SDL_Rect four, SDL_Vertex five.
template <class T>
uint64_t mixBytes(uint64_t h, const T& value) {
    static_assert(sizeof(T) % 4 == 0);
    uint32_t words[sizeof(T) / 4];
    std::memcpy(words, &value, sizeof words);
    for (uint32_t w : words) h = mixKey(h, w);
    return h;
}
}  // namespace

// Compares the ops' keys place by place, in drawing order. It needs shown_ from the last frame,
// and nowShown_ and ops_ from this one, and leaves damage_ empty when nothing changed. Rectangles
// are cut to the screen, and those outside it dropped.
void SdlRenderer::findDamage() {
    damage_.clear();
    const SDL_Rect screen{0, 0, kWidth, kHeight};
    auto add = [&](SDL_Rect r) {
        SDL_Rect on;
        if (SDL_IntersectRect(&r, &screen, &on)) damage_.push_back(on);
    };
    const size_t before = shown_.size(), now = nowShown_.size();
    if (before == now) {
        for (size_t i = 0; i < now; ++i)
            if (shown_[i].key != nowShown_[i].key) {
                add(shown_[i].rect);
                add(nowShown_[i].rect);
            }
    } else {
        // Something came or went: what lies between the common start and end changed.
        size_t head = 0;
        while (head < before && head < now && shown_[head].key == nowShown_[head].key) ++head;
        // Going from A B C to A X B C, head is 1 and tail 2, so only X is added. The limits stop
        // both runs from counting an op twice: from A A to A A A, head is 2 and tail must stay 0,
        // or the third A would not be drawn.
        size_t tail = 0;
        while (tail < before - head && tail < now - head &&
               shown_[before - 1 - tail].key == nowShown_[now - 1 - tail].key)
            ++tail;
        for (size_t i = head; i < before - tail; ++i) add(shown_[i].rect);
        for (size_t i = head; i < now - tail; ++i) add(nowShown_[i].rect);
    }
    constexpr size_t kMaxRects = 4;
    auto merge = [&] {
        for (bool again = true; again;) {
            again = false;
            for (size_t i = 0; i < damage_.size() && !again; ++i)
                for (size_t j = i + 1; j < damage_.size(); ++j)
                    if (overlaps(damage_[i], damage_[j]) || contains(damage_[i], damage_[j]) ||
                        contains(damage_[j], damage_[i])) {
                        damage_[i] = unite(damage_[i], damage_[j]);
                        damage_.erase(damage_.begin() + static_cast<long>(j));
                        again = true;
                        break;
                    }
        }
        while (damage_.size() > kMaxRects) {
            // The two whose joining adds the least area become one.
            size_t bi = 0, bj = 1;
            long best = -1;
            for (size_t i = 0; i < damage_.size(); ++i)
                for (size_t j = i + 1; j < damage_.size(); ++j) {
                    // Two 10 by 10 squares at x 0 and x 20 unite to 30 by 10, which is 300 pixels,
                    // 100 more than the two need.
                    const long extra = area(unite(damage_[i], damage_[j])) - area(damage_[i]) -
                                       area(damage_[j]);
                    if (best < 0 || extra < best) best = extra, bi = i, bj = j;
                }
            damage_[bi] = unite(damage_[bi], damage_[bj]);
            damage_.erase(damage_.begin() + static_cast<long>(bj));
        }
    };
    merge();
    // Fills and copies at their own size clip exactly; SDL's triangles may sample otherwise
    // when cut, so a rectangle reaching into a batch of them takes the whole batch in.
    for (bool grew = true; grew && !damage_.empty();) {
        // A rectangle that took in one batch may now touch another, so this repeats until none
        // grows. It ends because rectangles only grow and stay within the screen.
        grew = false;
        for (SDL_Rect& r : damage_)
            for (const Op& op : ops_) {
                if (op.type != Op::Type::Geometry) continue;
                SDL_Rect on;
                if (!SDL_IntersectRect(&op.rect, &screen, &on)) continue;
                if (overlaps(on, r) && !contains(r, on)) {
                    r = unite(r, on);
                    grew = true;
                }
            }
        if (grew) merge();
    }
}

// Runs the ops in their recorded order, so later ones cover earlier ones. With a clip, ops that do
// not reach it are skipped; the renderer's own clip must already be set, as it is not set here.
void SdlRenderer::drawOps(const SDL_Rect* clip) {
    for (const Op& op : ops_) {
        if (clip && !overlaps(op.rect, *clip)) continue;
        runOp(op);
    }
    if (clip && frameSurface()) SDL_SetClipRect(frameSurface(), nullptr);
}

void SdlRenderer::runOp(const Op& op) {
    ++drawCalls_;
    switch (op.type) {
        case Op::Type::Fill:
            if (op.blend != fillMode_) {
                SDL_SetRenderDrawBlendMode(renderer_, op.blend);
                fillMode_ = op.blend;
            }
            SDL_SetRenderDrawColor(renderer_, op.col.r, op.col.g, op.col.b, op.col.a);
            SDL_RenderFillRect(renderer_, &op.rect);
            break;
        case Op::Type::Copy:
            // Set every time: the texture is shared by every command showing it.
            SDL_SetTextureBlendMode(op.texture, op.blend);
            SDL_SetTextureColorMod(op.texture, op.col.r, op.col.g, op.col.b);
            SDL_SetTextureAlphaMod(op.texture, op.col.a);
            SDL_RenderCopy(renderer_, op.texture, nullptr, &op.rect);
            break;
        case Op::Type::Blit: {
            SDL_Surface* frame = frameSurface();
            SDL_RenderFlush(renderer_);  // what was queued lands first
            SDL_Rect clip;
            // SDL_BlitSurface goes round the renderer and knows nothing of its clip, so the clip
            // is carried over to the surface by hand.
            SDL_RenderGetClipRect(renderer_, &clip);
            SDL_SetClipRect(frame, SDL_RenderIsClipEnabled(renderer_) ? &clip : nullptr);
            // The blit writes the clipped rectangle back into dst, so it gets a copy.
            SDL_Rect dst = op.rect;
            SDL_BlitSurface(op.surface, nullptr, frame, &dst);
            break;
        }
        case Op::Type::Geometry:
            if (op.texture) {
                // The vertices carry the tint.
                SDL_SetTextureBlendMode(op.texture, op.blend);
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
            } else if (fillMode_ != SDL_BLENDMODE_BLEND) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                fillMode_ = SDL_BLENDMODE_BLEND;
            }
            SDL_RenderGeometry(renderer_, op.texture, vertices_.data() + op.firstVertex,
                               op.vertexCount,
                               indices_.data() + op.firstIndex, op.indexCount);
            break;
    }
}

// The key takes the picture's serial instead of its pointer: a new texture can get the address of
// a destroyed one, while serials do not repeat.
void SdlRenderer::addOp(Op op, uint64_t serial) {
    uint64_t h = mixKey(static_cast<uint64_t>(op.type), static_cast<uint64_t>(op.blend));
    h = mixBytes(h, op.col);
    h = mixBytes(h, op.rect);
    op.key = mixKey(h, serial);
    ops_.push_back(op);
}

// Decodes once and keeps the surface in e for other uses in the next frames. e goes on owning it,
// so the caller must not free it. dropDecoded finds it again through decodedIds_.
SDL_Surface* SdlRenderer::decodedFor(const Sprite& s, SpriteTexture& e, const char** why) {
    if (!e.decoded) {
        e.decoded = decode(s, why);
        if (!e.decoded) return nullptr;
        // The id can still be listed although the surface is gone, as when a new version of the
        // sprite released it.
        if (std::find(decodedIds_.begin(), decodedIds_.end(), s.id) == decodedIds_.end())
            decodedIds_.push_back(s.id);
    }
    e.decodedFrame = frame_;
    return e.decoded;
}

void SdlRenderer::dropDecoded() {
    for (size_t i = 0; i < decodedIds_.size();) {
        auto it = sprites_.find(decodedIds_[i]);
        SpriteTexture* e = it == sprites_.end() ? nullptr : &it->second;
        // A surface used in frame 10 is still there after frame 12 and is freed at the end of
        // frame 13.
        if (e && e->decoded && e->decodedFrame + kDecodeKeepFrames >= frame_) {
            ++i;
            continue;
        }
        if (e && e->decoded) {
            SDL_FreeSurface(e->decoded);
            e->decoded = nullptr;
        }
        decodedIds_[i] = decodedIds_.back();
        decodedIds_.pop_back();
    }
}

// Turns one command into ops and draws nothing yet. Plain fills and copies are preferred where the
// transform allows them; triangles take the rest.
void SdlRenderer::drawCommand(const DrawCommand& c) {
    if (c.color.a <= 0 || c.size.x == 0 || c.size.y == 0) return;
    const float hw = c.size.x / 2, hh = c.size.y / 2;
    switch (c.kind) {
        case DrawCommand::Kind::Rect:
            if (!fillRect(c.xf, hw, hh, toSdl(c.color)))
                quad(nullptr, SDL_BLENDMODE_BLEND, 0, c.xf, -hw, -hh, hw, hh, toSdl(c.color));
            break;
        case DrawCommand::Kind::Sprite: {
            if (!c.sprite) {
                if (!fillRect(c.xf, hw, hh, toSdl(c.color)))
                    quad(nullptr, SDL_BLENDMODE_BLEND, 0, c.xf, -hw, -hh, hw, hh,
                         toSdl(c.color));
                break;
            }
            if (SDL_Texture* t = spriteTexture(*c.sprite)) {
                const SDL_Color col = toSdl(c.color);
                if (software_ && copySprite(*c.sprite, c.xf, hw, hh, col)) break;
                const Image& im = spriteEntry_->image;
                const bool blend = !im.opaque || col.a < 255;
                quad(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, im.serial, c.xf, -hw,
                     -hh, hw, hh, col);
            }
            break;
        }
        case DrawCommand::Kind::Text: {
            if (!c.label || c.label->text().empty()) break;
            int wrap = c.label->wrap ? static_cast<int>(std::lround(c.size.x)) : 0;
            const TextEntry* e = textEntry(*c.label, wrap);
            if (!e || !e->texture) break;
            const TextPlace p = placeText(c, *e);
            if (axisAlignedUnitScale(c.xf)) {
                // Unscaled text lands on whole pixels, so it stays crisp.
                Vec3 tl = c.xf.apply({p.x0, p.y1, 0});
                const float x = std::round(tl.x), y = std::round(kHeight - tl.y);
                // Equal sizes mean placeText did not shrink the text, so a plain copy shows its
                // pixels without resampling. A shrunk one may have fractional sizes and goes
                // through triangles.
                if (p.w == e->width && p.h == e->height)
                    copyText(e->texture, e->serial, x, y, e->width, e->height, toSdl(c.color));
                else
                    screenQuad(e->texture, e->serial, x, y, p.w, p.h, toSdl(c.color));
            } else {
                quad(e->texture, SDL_BLENDMODE_BLEND, e->serial, c.xf, p.x0, p.y1 - p.h,
                     p.x0 + p.w, p.y1, toSdl(c.color));
            }
            break;
        }
    }
}

// Gives the left edge, top edge and drawn size in node space, whose origin is the box's centre and
// whose y points up. drawCommand and textInk share it, so they agree.
SdlRenderer::TextPlace SdlRenderer::placeText(const DrawCommand& c, const TextEntry& e) {
    const Label& l = *c.label;
    const float inkH = static_cast<float>(e.inkBottom - e.inkTop);
    float s = 1;
    if (l.shrinkToFit) {
        // Drawn smaller, keeping its proportions, to the box's width and to its height.
        if (c.size.x > 0 && e.width > c.size.x) s = c.size.x / static_cast<float>(e.width);
        // Measured at the scale already reached: a text 200 wide with 60 of ink in a box 100 by 24
        // gets 0.5 from the width, leaving 30 of ink, so the height sets 24/60 = 0.4.
        if (c.size.y > 0 && inkH * s > c.size.y) s = c.size.y / inkH;
    }
    const float w = static_cast<float>(e.width) * s, h = static_cast<float>(e.height) * s;
    const float hw = c.size.x / 2;
    const float x0 = l.align == Align::Left ? -hw : l.align == Align::Right ? hw - w : -w / 2;
    // Latin letters sit in the middle of the font's box, as their faces are drawn for. Indian
    // letters reach far above and below it (vowel signs, conjuncts), so they are centred on
    // their ink; so is a text fitted to its box whose ink would otherwise cross the box's edge.
    float y1 = h / 2;
    if (inkH > 0) {
        bool onInk = e.indic;
        if (!onInk && l.shrinkToFit && c.size.y > 0) {
            const float top = y1 - static_cast<float>(e.inkTop) * s;
            const float bottom = y1 - static_cast<float>(e.inkBottom) * s;
            onInk = top > c.size.y / 2 + 0.5f || bottom < -c.size.y / 2 - 0.5f;
        }
        // Ink in rows 10 to 50 at scale 1 gives y1 = 30, so the ink runs from 20 down to -20, even
        // about the centre.
        if (onInk) y1 = static_cast<float>(e.inkTop + e.inkBottom) / 2 * s;
    }
    return {x0, y1, w, h};
}

// Finds where the ink of a text command lies after its transform, with the same entry and placing
// as drawing uses. It may render the text and so change the cache. Empty when there is no ink.
std::optional<SdlRenderer::InkBox> SdlRenderer::textInk(const DrawCommand& c) {
    if (c.kind != DrawCommand::Kind::Text || !c.label || c.label->text().empty()) return {};
    const int wrap = c.label->wrap ? static_cast<int>(std::lround(c.size.x)) : 0;
    const TextEntry* e = textEntry(*c.label, wrap);
    if (!e || !e->texture || e->inkBottom <= e->inkTop) return {};
    const TextPlace p = placeText(c, *e);
    const float s = e->width > 0 ? p.w / static_cast<float>(e->width) : 1;
    const float xs[2] = {p.x0 + static_cast<float>(e->inkLeft) * s,
                         p.x0 + static_cast<float>(e->inkRight) * s};
    const float ys[2] = {p.y1 - static_cast<float>(e->inkTop) * s,
                         p.y1 - static_cast<float>(e->inkBottom) * s};
    InkBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : xs)
        for (float y : ys) {
            const Vec3 q = c.xf.apply({x, y, 0});
            box.left = std::min(box.left, q.x);
            box.right = std::max(box.right, q.x);
            box.bottom = std::min(box.bottom, q.y);
            box.top = std::max(box.top, q.y);
        }
    return box;
}

// Returns the sprite's texture and leaves its entry in spriteEntry_. A sprite that failed stays
// cached without a texture, so it is not decoded again until its version changes or the entry is
// swept.
SDL_Texture* SdlRenderer::spriteTexture(const Sprite& s) {
    auto it = sprites_.find(s.id);
    if (it != sprites_.end() && it->second.version == s.version) {
        it->second.lastFrame = frame_;
        spriteEntry_ = &it->second;
        return it->second.image.texture;
    }
    if (it != sprites_.end()) it->second.release();

    const char* why = nullptr;
    SpriteTexture& entry = sprites_[s.id];
    // release freed the old pictures but kept other fields; a fresh entry drops the old serial and
    // the note that a surface was tried.
    entry = SpriteTexture{};
    entry.version = s.version;
    entry.lastFrame = frame_;
    if (SDL_Surface* surf = decodedFor(s, entry, &why)) entry.image = makeImage(surf);
    if (!entry.image.texture && !s.path.empty() && laterFiles().coming) {
        std::error_code ec;
        if (!std::filesystem::exists(s.path, ec)) {
            // Its file is still on its way (the browser's later load): nothing drawn now, and
            // tried again next frame, which is drawn even if nothing else changed.
            sprites_.erase(s.id);
            if (Engine::hasCurrent()) Engine::current().requestRedraw();
            return nullptr;
        }
    }
    if (!entry.image.texture &&
        std::find(failedSprites_.begin(), failedSprites_.end(), s.id) == failedSprites_.end()) {
        failedSprites_.push_back(s.id);
        Log::write("render: sprite " + s.name +
                   " cannot be drawn: " + (why ? why : SDL_GetError()));
    }
    spriteEntry_ = &entry;
    return entry.image.texture;
}

// Gives a surface of its own in ARGB8888, which the caller frees, or null. Pixels in memory win
// over a path; a sprite with neither ends in the size error, as an empty buffer is smaller than
// needed.
SDL_Surface* SdlRenderer::decode(const Sprite& s, const char** why) {
    SDL_Surface* surf = nullptr;
    s.pixels();  // a picture drawn on first need is drawn now
    if (!s.rgba.empty() || s.path.empty()) {
        if (s.width <= 0 || s.height <= 0 ||
            s.rgba.size() < static_cast<size_t>(s.width) * s.height * 4) {
            *why = "pixel data does not match its size";
        } else {
            // Only borrows the sprite's pixels. RGBA32 differs from ARGB8888 on either byte order,
            // so the conversion below copies them and nothing points into the sprite afterwards.
            surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(s.rgba.data()), s.width,
                                                      s.height, 32, s.width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
        }
    } else {
        surf = IMG_Load(s.path.c_str());
    }
    if (surf) ++decodes_;
    if (surf && surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The frame's own format: the software renderer blits it without converting.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surf);
        surf = conv;
    }
    return surf;
}

SdlRenderer::Image SdlRenderer::makeImage(SDL_Surface* surf) {
    Image im;
    im.width = surf->w;
    im.height = surf->h;
    if (surf->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(surf) == 0) {
        // Opaque pictures (backgrounds) are copied without blending: far cheaper in software.
        im.opaque = true;
        for (int y = 0; y < surf->h && im.opaque; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
            for (int x = 0; x < surf->w; ++x)
                if ((row[x] >> 24) != 0xff) {
                    im.opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(surf);
    }
    im.texture = SDL_CreateTextureFromSurface(renderer_, surf);
    if (!im.texture) return im;
    im.serial = ++serial_;
    SDL_SetTextureBlendMode(im.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(im.texture, SDL_ScaleModeLinear);
    return im;
}

SDL_Surface* SdlRenderer::encoded(SDL_Surface* argb, bool opaque) {
    // A copy, because RLE encoding changes how the pixels are stored, and because the source may
    // borrow scratch_ memory that is used again.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return nullptr;
    SDL_SetSurfaceBlendMode(copy, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!opaque) SDL_SetSurfaceRLE(copy, 1);  // encoded on its first blit
    return copy;
}

SDL_Surface* SdlRenderer::shared(SDL_Surface* decoded) {
    // An opaque picture blits as it was decoded: the surface is the decode itself, held by both
    // (its pixels are its own and never change), not a copy. Nothing else reads the decode's
    // blending (reduced copies read its pixels).
    if (decoded->format->format != SDL_PIXELFORMAT_ARGB8888) return encoded(decoded, true);
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    // SDL_FreeSurface lowers this count and frees at zero, so dropDecoded and release can each
    // give up their hold in either order.
    ++decoded->refcount;
    return decoded;
}

// Callers run this before they erase or overwrite an entry. The pointers are cleared, so a second
// call does nothing.
void SdlRenderer::Image::release() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
    texture = nullptr;
    surface = nullptr;
}

void SdlRenderer::SpriteTexture::release() {
    image.release();
    if (decoded) SDL_FreeSurface(decoded);
    decoded = nullptr;
    for (Variant& v : variants) v.image.release();
    variants.clear();
    asked.clear();
}

// Gives the image of exactly w by h, or null when the sprite is to be drawn as scaled triangles.
// The pointer may lead into e.variants and holds until that vector next changes.
SdlRenderer::Image* SdlRenderer::imageFor(const Sprite& s, int w, int h) {
    SpriteTexture& e = *spriteEntry_;
    if (w == e.image.width && h == e.image.height) return &e.image;
    // Any steady size up to the screen's: a copy of exactly the size drawn is a plain blit,
    // where SDL's triangle path would resample the picture (and allocate) in every frame.
    if (static_cast<long>(w) * h > static_cast<long>(kWidth) * kHeight) return nullptr;
    for (Variant& v : e.variants)
        if (v.image.width == w && v.image.height == h) {
            v.lastFrame = frame_;
            return &v.image;
        }
    // A size seen in an earlier frame is steady; one that changes every frame (a card growing
    // under the finger) is drawn scaled rather than copied again and again.
    auto asked = std::find_if(e.asked.begin(), e.asked.end(),
                              [&](const SpriteTexture::Asked& a) { return a.w == w && a.h == h; });
    if (asked == e.asked.end()) {
        if (e.asked.size() >= kAskedSizes) e.asked.erase(e.asked.begin());
        e.asked.push_back({w, h, frame_});
        return nullptr;
    }
    // A size first asked for in frame 10 gives null for the rest of frame 10; asked again in frame
    // 11 it gets its copy.
    if (asked->frame == frame_) return nullptr;
    e.asked.erase(asked);
    if (e.variants.size() >= kVariantsPerSprite) {
        auto oldest = std::min_element(
            e.variants.begin(), e.variants.end(),
            [](const Variant& a, const Variant& b) { return a.lastFrame < b.lastFrame; });
        // An op recorded earlier in this frame may point at the copy's texture, so one used in
        // this frame must not be freed.
        if (oldest->lastFrame == frame_) return nullptr;  // all in use now
        oldest->image.release();
        e.variants.erase(oldest);
    }
    const char* why = nullptr;
    SDL_Surface* src = decodedFor(s, e, &why);
    if (!src) return nullptr;
    SDL_Surface* small = nullptr;
    if (w > src->w || h > src->h) {
        // Larger along an axis: stretched with linear filtering, as the texture would be.
        small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (small && SDL_SoftStretchLinear(src, nullptr, small, nullptr) != 0) {
            SDL_FreeSurface(small);
            small = nullptr;
        }
    } else if (SDL_LockSurface(src) == 0) {
        std::vector<uint32_t>& px = scratch_;
        pixels::downscale(static_cast<const uint32_t*>(src->pixels), src->w, src->h, src->pitch, w,
                          h, px);
        SDL_UnlockSurface(src);
        // The surface borrows scratch_ and must be freed before the next downscale fills it again.
        small = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4,
                                                   SDL_PIXELFORMAT_ARGB8888);
    }
    if (!small) return nullptr;
    Variant v{makeImage(small), frame_};
    if (v.image.texture && frameSurface()) v.image.surface = encoded(small, v.image.opaque);
    SDL_FreeSurface(small);
    if (!v.image.texture) return nullptr;
    e.variants.push_back(std::move(v));
    return &e.variants.back().image;
}

// Records an upright sprite as a copy without resampling. It relies on spriteEntry_ holding the
// entry of s, and false means that nothing was recorded and the caller must draw another way.
bool SdlRenderer::copySprite(const Sprite& s, const Affine& xf, float hw, float hh, SDL_Color col) {
    constexpr float e = 1e-4f;
    if (std::fabs(xf.m[0][1]) > e || std::fabs(xf.m[1][0]) > e || xf.m[0][0] <= 0 ||
        xf.m[1][1] <= 0)
        return false;  // turned, mirrored or upside down
    // Edges at the nearest pixel boundaries: a size between whole pixels is drawn at the
    // nearest whole one.
    const Vec3 topLeft = xf.apply({-hw, hh, 0}), bottomRight = xf.apply({hw, -hh, 0});
    const int x0 = static_cast<int>(std::lround(topLeft.x));
    const int y0 = static_cast<int>(std::lround(kHeight - topLeft.y));
    // Both edges are rounded and the size is their distance, so neighbours with a common edge meet
    // without a gap: 10.4 to 20.6 becomes 10 to 21, 11 pixels wide.
    const int w = static_cast<int>(std::lround(bottomRight.x)) - x0;
    const int h = static_cast<int>(std::lround(kHeight - bottomRight.y)) - y0;
    if (w <= 0 || h <= 0) return false;
    Image* im = imageFor(s, w, h);
    if (!im) return false;

    Op op;
    op.rect = {x0, y0, w, h};
    op.col = col;
    const bool tinted = col.r != 255 || col.g != 255 || col.b != 255 || col.a != 255;
    Image& image = *im;
    if (frameSurface() && !tinted) {
        // Encoded surfaces cannot be tinted; tinted copies go through the texture.
        if (!image.surface && !image.surfaceTried && &image == &spriteEntry_->image) {
            // Noted before the try, so a failure is not repeated in every frame. Reduced copies
            // had their surface made in imageFor and do not come here.
            image.surfaceTried = true;
            const char* why = nullptr;
            if (SDL_Surface* src = decodedFor(s, *spriteEntry_, &why))
                image.surface = image.opaque ? shared(src) : encoded(src, false);
        }
        if (image.surface) {
            op.type = Op::Type::Blit;
            op.surface = image.surface;
            addOp(op, image.serial);
            return true;
        }
    }
    op.type = Op::Type::Copy;
    op.texture = image.texture;
    op.blend = !image.opaque || col.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    addOp(op, image.serial);
    return true;
}

// Looks in three places: the label's own slot, the index shared by labels with equal text and
// style, and last a new rendering. texts_ is kept with the latest used first, and its list
// iterators stay valid while entries move, so slots and index can hold them.
const SdlRenderer::TextEntry* SdlRenderer::textEntry(const Label& l, int wrap) {
    auto matches = [&](const TextEntry& e) {
        return e.wrap == wrap && e.size == l.fontSize() && e.style == l.style() &&
               e.align == l.align && e.text == l.text() && e.family == l.font();
    };
    auto slot = labels_.find(&l);
    // The slot is a shortcut only: a label made at the address of a destroyed one can have
    // the same version, so the entry is checked against the label too.
    if (slot != labels_.end() && slot->second.valid && slot->second.version == l.version() &&
        matches(*slot->second.entry)) {
        TextList::iterator e = slot->second.entry;
        e->lastFrame = frame_;
        slot->second.lastFrame = frame_;
        if (e != texts_.begin()) texts_.splice(texts_.begin(), texts_, e);
        return &*e;
    }

    TextKey key{l.text(), l.font(), l.fontSize(), l.style(), l.align, wrap};
    auto found = textIndex_.find(key);
    TextList::iterator e;
    if (found != textIndex_.end()) {
        e = found->second;
        if (e != texts_.begin()) texts_.splice(texts_.begin(), texts_, e);
    } else {
        texts_.push_front({l.text(), l.font(), l.fontSize(), l.style(), l.align, wrap});
        e = texts_.begin();
        e->serial = ++serial_;
        TextStyle st{e->family, e->size, e->style, e->wrap, e->align};
        // When rendering fails the entry stays without a texture, so the text is not tried again
        // in each frame; callers test for it.
        if (SDL_Surface* surf = text_.render(e->text, st)) {
            e->texture = SDL_CreateTextureFromSurface(renderer_, surf);
            e->width = surf->w;
            e->height = surf->h;
            findInk(surf, *e);
            SDL_FreeSurface(surf);
            if (!e->texture) {
                Log::write("render: cannot make a texture for the text \"" + e->text +
                           "\": " + SDL_GetError());
            } else {
                SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
                // Counted only with a texture, the same condition evictText uses when it
                // subtracts, so the sum stays true.
                textBytes_ += static_cast<size_t>(e->width) * e->height * 4;
            }
        }
        // The stored key is built from the entry's own strings, since the label may change or be
        // destroyed while the entry lives on.
        textIndex_.emplace(TextKey{e->text, e->family, e->size, e->style, e->align, e->wrap}, e);
    }
    e->lastFrame = frame_;
    LabelSlot& s = labels_[&l];
    s.version = l.version();
    s.valid = true;
    s.entry = e;
    s.lastFrame = frame_;
    evictText();
    return &*e;
}

// Drops the texts used longest ago until both limits hold. Texts of the current frame stay even
// above the limits, as recorded ops and returned entries point at them.
void SdlRenderer::evictText() {
    while (!texts_.empty() && (texts_.size() > maxTextEntries_ || textBytes_ > maxTextBytes_)) {
        TextList::iterator last = std::prev(texts_.end());
        if (last->lastFrame == frame_) break;  // everything left is on screen now
        // A slot left valid would hold an iterator to an erased entry, which textEntry would then
        // follow.
        for (auto& [label, slot] : labels_)
            if (slot.valid && slot.entry == last) slot.valid = false;
        textIndex_.erase(
            TextKey{last->text, last->family, last->size, last->style, last->align, last->wrap});
        if (last->texture) {
            SDL_DestroyTexture(last->texture);
            textBytes_ -= static_cast<size_t>(last->width) * last->height * 4;
        }
        texts_.erase(last);
    }
}

// Drops sprites and reduced copies not drawn for more than 1800 frames, about 30 seconds at 60
// frames a second. A sprite that comes back is decoded again.
void SdlRenderer::sweep() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        SpriteTexture& st = it->second;
        if (st.lastFrame + kSpriteKeepFrames < frame_) {
            st.release();
            it = sprites_.erase(it);
            continue;
        }
        for (auto v = st.variants.begin(); v != st.variants.end();) {
            if (v->lastFrame + kSpriteKeepFrames < frame_) {
                v->image.release();
                v = st.variants.erase(v);
            } else {
                ++v;
            }
        }
        ++it;
    }
    // Slots of labels that went away; their texts stay in the shared cache.
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.lastFrame + kLabelKeepFrames < frame_)
            it = labels_.erase(it);
        else
            ++it;
    }
}

// Transforms a rectangle's corners, clockwise from the top left, and adds it as triangles. It
// copes with transforms that the fill and copy paths refuse.
void SdlRenderer::quad(SDL_Texture* tex, SDL_BlendMode blend, uint64_t serial, const Affine& xf,
                       float x0, float y0, float x1, float y1, SDL_Color col) {
    // Node space is y up with the top edge at y1; texture rows run top to bottom.
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y1, y1, y0, y0};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    SDL_Vertex v[5];
    for (int i = 0; i < 4; ++i) {
        Vec3 p = xf.apply({xs[i], ys[i], 0});
        v[i] = {{p.x, kHeight - p.y}, col, {us[i], vs[i]}};
    }
    if (v[1].position.x < v[0].position.x || v[3].position.y < v[0].position.y) {
        // Mirrored or upside down. SDL's software renderer draws two triangles that make an
        // upright rectangle as a plain copy and loses the mirroring; a fan about the centre
        // keeps it on the triangle path.
        v[4] = {{(v[0].position.x + v[2].position.x) / 2, (v[0].position.y + v[2].position.y) / 2},
                col,
                {0.5f, 0.5f}};
        static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        addGeometry(tex, blend, serial, v, 5, kFan, 12);
        return;
    }
    static constexpr int kTwo[6] = {0, 1, 2, 0, 2, 3};
    addGeometry(tex, blend, serial, v, 4, kTwo, 6);
}

// Adds one shape to the vertex and index buffers. Joining neighbours of the same texture keeps the
// drawing order, but a change in one quad then damages the whole batch.
void SdlRenderer::addGeometry(SDL_Texture* tex, SDL_BlendMode blend, uint64_t serial,
                              const SDL_Vertex* v, int nv, const int* idx, int ni) {
    // Quads of one texture in a row are one batch, as SDL would batch them.
    const bool joins = !ops_.empty() && ops_.back().type == Op::Type::Geometry &&
                       ops_.back().texture == tex && ops_.back().blend == blend;
    if (!joins) {
        Op op;
        op.type = Op::Type::Geometry;
        op.texture = tex;
        op.blend = blend;
        op.firstVertex = static_cast<int>(vertices_.size());
        op.firstIndex = static_cast<int>(indices_.size());
        op.key = mixKey(mixKey(static_cast<uint64_t>(Op::Type::Geometry), blend), serial);
        ops_.push_back(op);
    } else {
        ops_.back().key = mixKey(ops_.back().key, serial);
    }
    Op& op = ops_.back();
    // The second quad of a batch starts at base 4, so its indices 0, 1, 2 become 4, 5, 6.
    const int base = static_cast<int>(vertices_.size()) - op.firstVertex;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < nv; ++i) {
        vertices_.push_back(v[i]);
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
        // Position, tint and texture corner all go in, so a moved or recoloured vertex changes the
        // batch's key.
        op.key = mixBytes(op.key, v[i]);
    }
    for (int i = 0; i < ni; ++i) indices_.push_back(base + idx[i]);
    // The index list itself is not hashed; its length is enough to tell quad's two shapes apart, 6
    // for two triangles and 12 for the fan.
    op.key = mixKey(op.key, static_cast<uint64_t>(base) << 32 | static_cast<uint32_t>(ni));
    op.vertexCount += nv;
    op.indexCount += ni;
    // A pixel of margin round the triangles' reach.
    const SDL_Rect r{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                     static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2,
                     static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2};
    // Triangles from x 10.2 to 20.7 give a rectangle starting at 9 and 13 wide. A joined batch
    // takes the box round its quads, the gaps between them included.
    op.rect = joins ? unite(op.rect, r) : r;
}

// False means turned, and the caller falls back to triangles. True means handled, even when the
// rectangle is too thin to record. Mirrored shapes work too, since the smaller and larger edges
// are sorted first.
bool SdlRenderer::fillRect(const Affine& xf, float hw, float hh, SDL_Color col) {
    constexpr float e = 1e-4f;
    if (std::fabs(xf.m[0][1]) > e || std::fabs(xf.m[1][0]) > e) return false;  // turned
    const Vec3 a = xf.apply({-hw, hh, 0}), b = xf.apply({hw, -hh, 0});
    // Edges at the nearest pixel boundary: the pixels whose centres the rectangle covers, as
    // the triangles would fill them.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(kHeight - std::max(a.y, b.y)));
    const int y1 = static_cast<int>(std::lround(kHeight - std::min(a.y, b.y)));
    // From 10.2 to 10.4 both edges round to 10, for example, and nothing is recorded.
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel centre
    Op op;
    op.type = Op::Type::Fill;
    op.blend = col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    op.col = col;
    op.rect = {x0, y0, x1 - x0, y1 - y0};
    addOp(op, 0);
    return true;
}

void SdlRenderer::copyText(SDL_Texture* tex, uint64_t serial, float x, float y, int w, int h,
                           SDL_Color col) {
    Op op;
    op.type = Op::Type::Copy;
    op.texture = tex;
    op.col = col;
    op.rect = {static_cast<int>(x), static_cast<int>(y), w, h};
    addOp(op, serial);
}

// Unlike quad, it takes screen pixels with y down and applies no transform; drawCommand uses it
// for shrunk text that is not turned.
void SdlRenderer::screenQuad(SDL_Texture* tex, uint64_t serial, float x, float y, float w,
                             float h, SDL_Color col) {
    const SDL_Vertex v[4] = {{{x, y}, col, {0, 0}},
                             {{x + w, y}, col, {1, 0}},
                             {{x + w, y + h}, col, {1, 1}},
                             {{x, y + h}, col, {0, 1}}};
    static constexpr int kTwo[6] = {0, 1, 2, 0, 2, 3};
    addGeometry(tex, SDL_BLENDMODE_BLEND, serial, v, 4, kTwo, 6);
}

// Copies the last frame into a new RGBA surface, which the caller frees. A window without a target
// cannot do it, as its buffers are not kept after presenting.
SDL_Surface* SdlRenderer::readFrame() {
    if (frame_ == 0) {
        Log::write("render: no frame has been drawn yet");
        return nullptr;
    }
    if (window_ && !target_) {
        Log::write("render: this renderer cannot read its frames back");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // render leaves the window as the target, so the kept texture is chosen for the read and the
    // window put back after it.
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        Log::write(std::string("render: cannot read the frame: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

namespace {
// An SDL stream that appends what is written to a byte vector.
SDL_RWops* vectorWriter(std::vector<unsigned char>& out) {
    // The stream points at out, which must outlive it, and frees itself in close.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* v = static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
        const auto* b = static_cast<const unsigned char*>(p);
        v->insert(v->end(), b, b + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Writes every byte and closes the file, checking each step: a full disk shows only in the
// last flush. A cut file is removed.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string& error) {
    // Opening empties an existing file, so saveScreenshot comes here only with a fully encoded
    // PNG.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int saved = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    if (!closed) saved = errno;
    error = std::strerror(saved);
    std::error_code ec;
    // A path can name something other than a plain file, such as a device, and that must not be
    // removed.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}
}  // namespace

// Encodes in memory first, so an encoding failure leaves a file already at path untouched.
// Failures are logged and reported as false.
bool SdlRenderer::saveScreenshot(const std::string& path) {
    SDL_Surface* s = readFrame();
    if (!s) return false;
    std::vector<unsigned char> png;
    SDL_RWops* out = vectorWriter(png);
    bool ok = out && IMG_SavePNG_RW(s, out, 1) == 0;
    SDL_FreeSurface(s);
    std::string error = ok ? "" : IMG_GetError();
    ok = ok && writeWhole(path, png, error);
    if (!ok) Log::write("render: cannot write " + path + ": " + error);
    return ok;
}

}  // namespace eng
