#pragma once
// Pictures made by tests: gradients written as PNG or JPEG, a PNG header that claims a huge
// size, and files that only look like pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image.h"

namespace testsupport {

// A w × h gradient, red across and blue down, fully opaque.
inline eng::Image gradient(int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(255 * x / std::max(1, w - 1));
            p[1] = 90;
            p[2] = uint8_t(255 * y / std::max(1, h - 1));
            p[3] = 255;
        }
    return img;
}

inline bool writePng(const std::string& path, int w, int h) {
    return eng::savePng(gradient(w, h), path, nullptr);
}

inline bool writeJpeg(const std::string& path, int w, int h) {
    eng::Image img = gradient(w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SaveJPG(s, path.c_str(), 90) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The first 33 bytes of a PNG (signature and IHDR) claiming w × h, then `tail` bytes of noise.
inline std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h, size_t tail = 0) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    for (uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, RGBA, crc (wrong)
    for (size_t i = 0; i < tail; ++i) b.push_back(uint8_t(i * 37 + 11));
    return b;
}

}  // namespace testsupport
