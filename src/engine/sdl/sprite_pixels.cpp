/*
 * Shrinks a 32-bit ARGB picture by area averaging, one axis at a time. A list of weighted source
 * pixels is built for each output column and row, then every source row is reduced along x into a
 * float buffer, and that buffer is reduced along y into the result. Colours are carried multiplied
 * by their alpha between the passes and divided by the summed alpha at the end.
 */
#include "engine/sdl/sprite_pixels.h"

#include <algorithm>
#include <cmath>

namespace eng::pixels {
namespace {

// The pitch counts bytes and may exceed width * 4, so the step to row y is made on a byte pointer,
// not on a pixel pointer.
const uint32_t* row(const uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                             static_cast<size_t>(y) * pitch);
}

}  // namespace

void downscale(const uint32_t* pixels, int width, int height, int pitch, int w, int h,
               std::vector<uint32_t>& out) {
    // Clamping to the source size means scale is never below 1 in the taps, so this can only
    // shrink or copy.
    w = std::clamp(w, 0, std::max(0, width));
    h = std::clamp(h, 0, std::max(0, height));
    out.assign(static_cast<size_t>(w) * h, 0);
    if (w == 0 || h == 0) return;

    // For each output index along an axis, the source pixels it covers and by how much.
    struct Tap {
        int from;
        float weight;
    };
    // The taps of output i are all[first[i]] up to, not including, all[first[i + 1]]. With src 5
    // and dst 2 the scale is 2.5: output 0 takes pixels 0, 1 and 2 with weights 0.4, 0.4 and 0.2,
    // output 1 takes 2, 3 and 4 with 0.2, 0.4 and 0.4.
    auto taps = [](int src, int dst, std::vector<int>& first, std::vector<Tap>& all) {
        const double scale = static_cast<double>(src) / dst;
        first.assign(dst + 1, 0);
        all.clear();
        for (int i = 0; i < dst; ++i) {
            first[i] = static_cast<int>(all.size());
            const double a = i * scale, b = (i + 1) * scale;
            for (int j = static_cast<int>(std::floor(a)); j < std::min<double>(src, std::ceil(b));
                 ++j) {
                const double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
                // Slivers left by rounding at a pixel border are dropped.
                if (cover > 1e-9) all.push_back({j, static_cast<float>(cover / scale)});
            }
        }
        first[dst] = static_cast<int>(all.size());
    };
    std::vector<int> xFirst, yFirst;
    std::vector<Tap> xTaps, yTaps;
    taps(width, w, xFirst, xTaps);
    taps(height, h, yFirst, yTaps);

    // Premultiplied channels, reduced along x for every source row.
    std::vector<float> across(static_cast<size_t>(height) * w * 4);
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = row(pixels, pitch, y);
        float* o = &across[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x, o += 4) {
            float acc[4] = {0, 0, 0, 0};
            for (int t = xFirst[x]; t < xFirst[x + 1]; ++t) {
                const uint32_t c = p[xTaps[t].from];
                const float a = static_cast<float>(c >> 24) * xTaps[t].weight;
                acc[0] += a;
                acc[1] += a * static_cast<float>((c >> 16) & 0xff);
                acc[2] += a * static_cast<float>((c >> 8) & 0xff);
                acc[3] += a * static_cast<float>(c & 0xff);
            }
            std::copy(acc, acc + 4, o);
        }
    }
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0l, 255l));
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int t = yFirst[y]; t < yFirst[y + 1]; ++t) {
                const float* s = &across[(static_cast<size_t>(yTaps[t].from) * w + x) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += s[k] * yTaps[t].weight;
            }
            uint32_t c = 0;
            // Dividing by the averaged alpha undoes the multiplication above; a fully transparent
            // result stays 0, which also avoids dividing by zero.
            if (acc[0] > 0.f) {
                c = byte(acc[0]) << 24 | byte(acc[1] / acc[0]) << 16 | byte(acc[2] / acc[0]) << 8 |
                    byte(acc[3] / acc[0]);
            }
            out[static_cast<size_t>(y) * w + x] = c;
        }
    }
}

}  // namespace eng::pixels
