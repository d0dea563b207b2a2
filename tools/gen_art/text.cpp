/*
 * Turns strings into coverage masks by drawing each once at a large size with SDL_ttf, cropping it
 * to its inked pixels and caching the result. Mask requests then scale that image to a wanted
 * capital height and average it down. One lock guards a font's cache and another, shared by all
 * fonts, guards the library calls that open, draw with and close them. Fonts starts the library
 * before opening any font and closes them all before shutting it down.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace art {

namespace {

constexpr int kDrawPoints = 200;

// Area-averages a w×h coverage image into the destination rectangle (x, y, dw, dh).
void resampleInto(Mask& dst, const std::vector<float>& src, int sw, int sh, float x, float y,
                  float dw, float dh) {
    float sx = sw / dw, sy = sh / dh;
    for (int ly = 0; ly < dst.h; ++ly) {
        int py = ly + dst.y0;
        // Source rows under this output row, clipped to the image. Dividing by the full sx * sy
        // later lets partly covered edges fade: at 5 source pixels per output pixel and x 3.5,
        // pixel 3 gets 2.5 of 5 columns, so at most half coverage.
        float ya = std::max((py - y) * sy, 0.0f), yb = std::min((py + 1 - y) * sy, float(sh));
        if (yb <= ya) continue;
        for (int lx = 0; lx < dst.w; ++lx) {
            int px = lx + dst.x0;
            float xa = std::max((px - x) * sx, 0.0f), xb = std::min((px + 1 - x) * sx, float(sw));
            if (xb <= xa) continue;
            float acc = 0;
            for (int j = int(ya); j < int(std::ceil(yb)); ++j) {
                float wy = std::min(yb, j + 1.0f) - std::max(ya, float(j));
                const float* rowp = &src[size_t(j) * sw];
                for (int i = int(xa); i < int(std::ceil(xb)); ++i) {
                    float wx = std::min(xb, i + 1.0f) - std::max(xa, float(i));
                    acc += rowp[i] * wx * wy;
                }
            }
            dst.cell(lx, ly) = std::min(1.0f, acc / (sx * sy));
        }
    }
}

}  // namespace

std::mutex& ttfMutex() {
    static std::mutex m;
    return m;
}

Font::Font(const std::vector<std::string>& candidates) {
    {
        // The lock must be released before measure, which calls ink and takes the same
        // non-recursive mutex. A file that exists but fails to open is passed over for the next
        // candidate; the list must not be empty, as the error message reads its first entry.
        std::lock_guard<std::mutex> lock(ttfMutex());
        for (const std::string& f : candidates) {
            if (!std::filesystem::exists(f)) continue;
            font_ = TTF_OpenFont(f.c_str(), kDrawPoints);
            if (font_ != nullptr) {
                file_ = f;
                break;
            }
        }
    }
    if (font_ == nullptr) throw std::runtime_error("no usable font among " + candidates.front());
    measure();
}

void Font::measure() {
    // The inked height of H is the unit for all scaling; at least 1, since it is divided by.
    cap_ = float(std::max(1, ink("H").h));
}

Font::~Font() {
    std::lock_guard<std::mutex> lock(ttfMutex());
    if (font_ != nullptr) TTF_CloseFont(font_);
}

const Font::Ink& Font::ink(const std::string& s) {
    // Locks are taken in the order mutex_, then ttfMutex; code that needs both must keep it. A
    // cached string returns without waiting for the library.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(s);
    if (it != cache_.end()) return it->second;
    std::lock_guard<std::mutex> ttf(ttfMutex());
    Ink ink;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font_, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (raw == nullptr)
        throw std::runtime_error(std::string("text render failed: ") + TTF_GetError());
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (surf == nullptr) throw std::runtime_error("surface conversion failed");
    // The bounds start inside out, so text without ink, such as a space, leaves maxx at -1 and is
    // cached as an empty Ink. Cropping drops bearings and baseline: the y given to textMask is the
    // top of the ink.
    int minx = surf->w, miny = surf->h, maxx = -1, maxy = -1;
    auto alpha = [&](int x, int y) {
        return static_cast<const uint8_t*>(surf->pixels)[y * surf->pitch + x * 4 + 3];
    };
    for (int y = 0; y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x)
            if (alpha(x, y) > 0) {
                minx = std::min(minx, x);
                maxx = std::max(maxx, x);
                miny = std::min(miny, y);
                maxy = std::max(maxy, y);
            }
    if (maxx >= 0) {
        ink.w = maxx - minx + 1;
        ink.h = maxy - miny + 1;
        ink.a.resize(size_t(ink.w) * ink.h);
        for (int y = 0; y < ink.h; ++y)
            for (int x = 0; x < ink.w; ++x)
                ink.a[size_t(y) * ink.w + x] = alpha(x + minx, y + miny) / 255.0f;
    }
    SDL_FreeSurface(surf);
    return cache_.emplace(s, std::move(ink)).first->second;
}

float textWidth(Font& f, const std::string& s, float cap) {
    return f.ink(s).w * cap / f.capHeight();
}

Mask textMask(Font& f, const std::string& s, float cap, float x, float y, int cw, int ch,
              float squeeze) {
    const Font::Ink& ink = f.ink(s);
    if (ink.w == 0) return {};
    float k = cap / f.capHeight();
    float dw = ink.w * k * squeeze, dh = ink.h * k;
    int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    int x1 = std::min(cw, int(std::ceil(x + dw))), y1 = std::min(ch, int(std::ceil(y + dh)));
    if (x1 <= x0 || y1 <= y0) return {};
    Mask m(x0, y0, x1 - x0, y1 - y0);
    // x and y are passed unclipped, so text cut off by the canvas edge keeps its place and scale.
    resampleInto(m, ink.a, ink.w, ink.h, x, y, dw, dh);
    return m;
}

Mask textMaskCentred(Font& f, const std::string& s, float cap, float cx, float y, int cw, int ch,
                     float maxWidth) {
    float w = textWidth(f, s, cap);
    // Only the width shrinks: 40 pixels with a limit of 30 gives 0.75. A limit of 0 or less means
    // none.
    float squeeze = (maxWidth > 0 && w > maxWidth) ? maxWidth / w : 1.0f;
    return textMask(f, s, cap, cx - w * squeeze / 2, y, cw, ch, squeeze);
}

Fonts::Fonts() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    const std::string dv = "/usr/share/fonts/truetype/dejavu/";
    const std::string nt = "/usr/share/fonts/truetype/noto/";
    // This file is a candidate for every font below, so it alone is enough to build the set.
    const std::string bold = dv + "DejaVuSans-Bold.ttf";
    sans = std::make_unique<Font>(std::vector<std::string>{bold, nt + "NotoSans-Bold.ttf"});
    sansCond =
        std::make_unique<Font>(std::vector<std::string>{dv + "DejaVuSansCondensed-Bold.ttf", bold});
    serif = std::make_unique<Font>(
        std::vector<std::string>{dv + "DejaVuSerif-Bold.ttf", nt + "NotoSerif-Bold.ttf", bold});
    serifCond = std::make_unique<Font>(std::vector<std::string>{
        dv + "DejaVuSerifCondensed-Bold.ttf", dv + "DejaVuSerif-Bold.ttf", bold});
    noto = std::make_unique<Font>(std::vector<std::string>{nt + "NotoSans-Bold.ttf", bold});
    notoSerif = std::make_unique<Font>(
        std::vector<std::string>{nt + "NotoSerif-Bold.ttf", dv + "DejaVuSerif-Bold.ttf", bold});
}

Fonts::~Fonts() {
    // Members would otherwise be destroyed after this body, closing fonts when TTF_Quit has
    // already run.
    sans.reset();
    sansCond.reset();
    serif.reset();
    serifCond.reset();
    noto.reset();
    notoSerif.reset();
    TTF_Quit();
}

}  // namespace art
