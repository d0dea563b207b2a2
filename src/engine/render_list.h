#pragma once
// What the engine hands to a renderer each frame: a flat list of quads in drawing order.
// The engine knows nothing of the graphics library; a backend turns the list into pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Label;

// A picture. Pixels may be given (RGBA, 4 bytes a pixel, rows top to bottom), drawn by a
// function when first asked for, or loaded by the backend from `path`. The backend caches one
// texture per sprite id and version.
struct Sprite {
    std::string name;
    int width = 0, height = 0;
    mutable std::vector<uint8_t> rgba;  // written late once by pixels() for a picture drawn later
    std::string path;
    uint64_t id = nextId();
    uint32_t version = 0;

    static std::shared_ptr<Sprite> fromPixels(std::string name, int w, int h, std::vector<uint8_t> rgba);
    static std::shared_ptr<Sprite> fromFile(std::string name, std::string path, int w = 0, int h = 0);
    // A picture of known size whose pixels `draw` makes on first need: a run that never shows
    // it (a headless check, a panel never opened) never pays for drawing it. Not for sharing
    // between threads before its pixels are made.
    static std::shared_ptr<Sprite> drawnLater(std::string name, int w, int h,
                                              std::function<std::vector<uint8_t>()> draw);

    // The given or drawn pixels (empty for a file picture); draws them if they are still owed.
    const std::vector<uint8_t>& pixels() const;
    // Whether the pixels are still to be drawn.
    bool pixelsOwed() const { return static_cast<bool>(draw_); }

private:
    static uint64_t nextId();
    mutable std::function<std::vector<uint8_t>()> draw_;
};
using SpritePtr = std::shared_ptr<Sprite>;

struct DrawCommand {
    enum class Kind : uint8_t { Rect, Sprite, Text };
    Kind kind = Kind::Rect;
    Affine xf;        // node space (centred, y up) to world space (logical screen, y up)
    Vec2 size;        // the node's rectangle
    Color color;      // tint, with the opacity of fading groups applied
    const Sprite* sprite = nullptr;
    const Label* label = nullptr;
};
using DrawList = std::vector<DrawCommand>;

// A fingerprint of what a list draws: equal lists (same pictures at the same versions, same
// label texts) give equal values, and a change anywhere a different one.
uint64_t frameSignature(const DrawList& list, Color clear);

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(const DrawList& list, Color clear) = 0;
    // Writes the last rendered frame to a PNG file; false on failure.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // The next frame is drawn whole, whatever the backend kept of the last one.
    virtual void invalidate() {}
};

}  // namespace eng
