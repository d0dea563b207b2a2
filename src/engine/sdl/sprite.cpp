// Sprite construction. Sizes of file sprites are read at once (pictures are laid out before
// they are first drawn); the pixels are uploaded by the renderer when first drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/log.h"
#include "engine/render_list.h"

namespace eng {

uint64_t Sprite::nextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Sprite> Sprite::fromPixels(std::string name, int w, int h,
                                           std::vector<uint8_t> rgba) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->rgba = std::move(rgba);
    if (w <= 0 || h <= 0 || s->rgba.size() < static_cast<size_t>(w) * h * 4)
        Log::write("sprite " + s->name + ": pixel data does not match its size");
    return s;
}

std::shared_ptr<Sprite> Sprite::drawnLater(std::string name, int w, int h,
                                           std::function<std::vector<uint8_t>()> draw) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->draw_ = std::move(draw);
    return s;
}

const std::vector<uint8_t>& Sprite::pixels() const {
    if (draw_) {
        // Taken out first: the drawing runs once even if it asks for this picture again.
        auto draw = std::move(draw_);
        draw_ = nullptr;
        rgba = draw();
        if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
            Log::write("sprite " + name + ": pixel data does not match its size");
    }
    return rgba;
}

std::shared_ptr<Sprite> Sprite::fromFile(std::string name, std::string path, int w, int h) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->path = std::move(path);
    s->width = w;
    s->height = h;
    if (w <= 0 || h <= 0) {
        if (SDL_Surface* img = IMG_Load(s->path.c_str())) {
            s->width = img->w;
            s->height = img->h;
            SDL_FreeSurface(img);
        } else {
            Log::write("sprite " + s->name + ": cannot load " + s->path + ": " + IMG_GetError());
        }
    }
    return s;
}

}  // namespace eng
