// Reduced copies of pictures: colour kept, coverage kept, and transparent pixels not darkening
// the edges they border.
#include "engine/sdl/sprite_pixels.h"

#include <gtest/gtest.h>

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
