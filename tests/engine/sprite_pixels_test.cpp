// Reduced copies of pictures: colour kept, coverage kept, and transparent pixels not darkening
// the edges they border.
#include "engine/sdl/sprite_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using eng::pixels::downscale;

namespace {

constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

TEST(SpritePixels, ReductionsAverageByAreaAndAlpha) {
    struct Case {
        const char* what;
        int w, h;                 // source
        std::vector<uint32_t> px;
        int ow, oh;               // wanted
        std::vector<uint32_t> expected;
    };
    const uint32_t red = argb(255, 255, 0, 0), clear = 0, blue = argb(255, 0, 0, 255);
    const Case cases[] = {
        {"a plain colour stays itself", 4, 2, std::vector<uint32_t>(8, red), 2, 1, {red, red}},
        {"two colours side by side mix evenly", 2, 1, {red, blue}, 1, 1,
         {argb(255, 128, 0, 128)}},
        // Alpha-weighted: a red pixel next to a clear one is half as opaque, still fully red.
        {"an edge against clear pixels keeps its colour", 2, 2, {red, clear, red, clear}, 1, 1,
         {argb(128, 255, 0, 0)}},
        {"all clear stays clear", 2, 2, {clear, clear, clear, clear}, 1, 1, {0}},
        // Three to two: the middle source pixel is split between both outputs.
        {"a ratio that is not whole shares pixels", 3, 1, {red, blue, blue}, 2, 1,
         {argb(255, 170, 0, 85), blue}},
        {"asking for more than there is keeps the size", 2, 1, {red, blue}, 5, 3, {red, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> out;
        downscale(c.px.data(), c.w, c.h, c.w * 4, c.ow, c.oh, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(SpritePixels, RowsAreReadThroughTheirPitch) {
    // Two rows of one pixel, each row padded to four pixels with junk.
    const uint32_t junk = argb(255, 9, 9, 9);
    std::vector<uint32_t> px = {argb(255, 200, 0, 0), junk, junk, junk,
                                argb(255, 0, 0, 200), junk, junk, junk};
    std::vector<uint32_t> out;
    downscale(px.data(), 1, 2, 16, 1, 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], argb(255, 100, 0, 100));
}

namespace {
// The plain rule: the whole picture reduced along x first, then down each column, rounded by
// lround. The renderer's reduction keeps only the rows it needs; pixels must be the same.
std::vector<uint32_t> plainDownscale(const std::vector<uint32_t>& px, int width, int height, int w,
                                     int h) {
    w = std::clamp(w, 0, width);
    h = std::clamp(h, 0, height);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
    if (w == 0 || h == 0) return out;
    struct Tap {
        int from;
        float weight;
    };
    auto taps = [](int src, int dst) {
        std::vector<std::vector<Tap>> all(dst);
        const double scale = static_cast<double>(src) / dst;
        for (int i = 0; i < dst; ++i) {
            const double a = i * scale, b = (i + 1) * scale;
            for (int j = static_cast<int>(std::floor(a)); j < std::min<double>(src, std::ceil(b));
                 ++j) {
                const double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
                if (cover > 1e-9) all[i].push_back({j, static_cast<float>(cover / scale)});
            }
        }
        return all;
    };
    const auto xt = taps(width, w), yt = taps(height, h);
    std::vector<float> across(static_cast<size_t>(height) * w * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : xt[x]) {
                const uint32_t c = px[static_cast<size_t>(y) * width + t.from];
                const float a = static_cast<float>(c >> 24) * t.weight;
                acc[0] += a;
                acc[1] += a * static_cast<float>((c >> 16) & 0xff);
                acc[2] += a * static_cast<float>((c >> 8) & 0xff);
                acc[3] += a * static_cast<float>(c & 0xff);
            }
            std::copy(acc, acc + 4, &across[(static_cast<size_t>(y) * w + x) * 4]);
        }
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0l, 255l)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : yt[y])
                for (int k = 0; k < 4; ++k)
                    acc[k] += across[(static_cast<size_t>(t.from) * w + x) * 4 + k] * t.weight;
            if (acc[0] > 0.f)
                out[static_cast<size_t>(y) * w + x] = byte(acc[0]) << 24 |
                                                      byte(acc[1] / acc[0]) << 16 |
                                                      byte(acc[2] / acc[0]) << 8 |
                                                      byte(acc[3] / acc[0]);
        }
    return out;
}
}  // namespace

TEST(SpritePixels, TheReductionGivesThePlainRulesPixels) {
    std::mt19937 rng(20270104);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + static_cast<int>(rng() % 90), height = 1 + static_cast<int>(rng() % 90);
        const int w = 1 + static_cast<int>(rng() % width), h = 1 + static_cast<int>(rng() % height);
        std::vector<uint32_t> px(static_cast<size_t>(width) * height);
        // Runs of clear, opaque and half-clear pixels, as pictures drawn in code have.
        for (uint32_t& p : px) {
            const uint32_t r = rng();
            const uint32_t alpha = r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : (r >> 8) & 0xff;
            p = alpha << 24 | (rng() & 0xffffff);
        }
        std::vector<uint32_t> out;
        downscale(px.data(), width, height, width * 4, w, h, out);
        ASSERT_EQ(out, plainDownscale(px, width, height, w, h))
            << width << "x" << height << " to " << w << "x" << h;
    }
}
