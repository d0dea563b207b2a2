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
    w = std::clamp(w, 0, std::max(0, width));
    h = std::clamp(h, 0, std::max(0, height));
    out.assign(static_cast<size_t>(w) * h, 0);
    if (w == 0 || h == 0) return;

    // For each output index along an axis, the source pixels it covers and by how much.
    struct Tap {
        int from;
        float weight;
    };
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
                if (cover > 1e-9) all.push_back({j, static_cast<float>(cover / scale)});
            }
        }
        first[dst] = static_cast<int>(all.size());
    };
    std::vector<int> xFirst, yFirst;
    std::vector<Tap> xTaps, yTaps;
    taps(width, w, xFirst, xTaps);
    taps(height, h, yFirst, yTaps);

    // Premultiplied channels reduced along x, one source row at a time, kept in a ring of the
    // few rows one output row reads (a whole picture of them was megabytes, filled and read
    // back once). An output row reads its rows in order, and the next one starts at the last.
    size_t ring = 1;
    for (int y = 0; y < h; ++y)
        ring = std::max(ring, static_cast<size_t>(yFirst[y + 1] - yFirst[y]) + 1);
    std::vector<float> rows(ring * w * 4);
    std::vector<int> rowHeld(ring, -1);
    auto reduced = [&](int y) -> const float* {
        float* o = &rows[static_cast<size_t>(y) % ring * w * 4];
        if (rowHeld[static_cast<size_t>(y) % ring] == y) return o;
        rowHeld[static_cast<size_t>(y) % ring] = y;
        const uint32_t* p = row(pixels, pitch, y);
        float* d = o;
        for (int x = 0; x < w; ++x, d += 4) {
            float acc[4] = {0, 0, 0, 0};
            for (int t = xFirst[x]; t < xFirst[x + 1]; ++t) {
                const uint32_t c = p[xTaps[t].from];
                const float a = static_cast<float>(c >> 24) * xTaps[t].weight;
                acc[0] += a;
                acc[1] += a * static_cast<float>((c >> 16) & 0xff);
                acc[2] += a * static_cast<float>((c >> 8) & 0xff);
                acc[3] += a * static_cast<float>(c & 0xff);
            }
            std::copy(acc, acc + 4, d);
        }
        return o;
    };
    // Rounded to the nearest, halves up: lround's answer for 0..255, without its call.
    auto byte = [](float v) {
        return v <= 0.f ? 0u : v >= 255.f ? 255u : static_cast<uint32_t>(v + 0.5f);
    };
    std::vector<float> acc(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int t = yFirst[y]; t < yFirst[y + 1]; ++t) {
            const float* s = reduced(yTaps[t].from);
            const float wt = yTaps[t].weight;
            for (size_t k = 0; k < acc.size(); ++k) acc[k] += s[k] * wt;
        }
        uint32_t* o = &out[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            const float* a = &acc[static_cast<size_t>(x) * 4];
            uint32_t c = 0;
            if (a[0] > 0.f)
                c = byte(a[0]) << 24 | byte(a[1] / a[0]) << 16 | byte(a[2] / a[0]) << 8 |
                    byte(a[3] / a[0]);
            o[x] = c;
        }
    }
}

}  // namespace eng::pixels
