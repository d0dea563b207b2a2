// Headless rendering: where quads land, how they turn, tint and texture orientation, the text
// caches, screenshots, and the engine's own draw list going through the renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../support/temp_dir.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/later_files.h"
#include "engine/log.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/text_fit.h"

using namespace eng;

namespace {

struct Rgba {
    int r, g, b, a;
};

Affine at(float x, float y, Vec3 eulerDeg = {}, Vec3 scale = Vec3::one()) {
    return Affine::trs({x, y, 0}, Quat::euler(eulerDeg), scale);
}

DrawCommand rect(Affine xf, Vec2 size, Color c) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Rect;
    d.xf = xf;
    d.size = size;
    d.color = c;
    return d;
}

DrawCommand sprite(const Sprite& s, Affine xf, Vec2 size, Color c = Color::white()) {
    DrawCommand d = rect(xf, size, c);
    d.kind = DrawCommand::Kind::Sprite;
    d.sprite = &s;
    return d;
}

DrawCommand text(const Label& l, Affine xf, Vec2 size, Color c = Color::white()) {
    DrawCommand d = rect(xf, size, c);
    d.kind = DrawCommand::Kind::Text;
    d.label = &l;
    return d;
}

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "/rummy_" + std::to_string(::getpid()) + "_" + name;
}

// A pixel of an RGBA32 surface at a world point (y up).
Rgba worldPixel(SDL_Surface* s, float wx, float wy) {
    int x = static_cast<int>(std::floor(wx));
    int y = static_cast<int>(std::floor(SdlRenderer::kHeight - wy));
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Opaque-ish pixels of the colour family inside a world box.
int countWhere(SDL_Surface* s, float x0, float y0, float x1, float y1, bool (*pred)(Rgba)) {
    int n = 0;
    for (float y = y0; y < y1; y += 1)
        for (float x = x0; x < x1; x += 1)
            if (pred(worldPixel(s, x + 0.5f, y + 0.5f))) ++n;
    return n;
}

bool isRed(Rgba p) {
    return p.r > 200 && p.g < 60 && p.b < 60;
}
bool isLit(Rgba p) {
    return p.r > 128 || p.g > 128 || p.b > 128;
}

class HeadlessRender : public ::testing::Test {
  protected:
    void SetUp() override {
        r = SdlRenderer::createHeadless();
        ASSERT_TRUE(r);
    }
    Rgba px(float x, float y) { return worldPixel(r->surface(), x, y); }
    void draw(const DrawList& l) { r->render(l, Color::black()); }

    std::unique_ptr<SdlRenderer> r;
};

MATCHER_P3(IsRgb, r, g, b, "") {
    return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

}  // namespace

TEST_F(HeadlessRender, RectLandsAtItsWorldPositionWithYUp) {
    draw({rect(at(200, 100), {100, 50}, Color::red())});
    EXPECT_THAT(px(200, 100), IsRgb(255, 0, 0));
    EXPECT_THAT(px(151, 76), IsRgb(255, 0, 0));  // just inside the lower-left corner
    EXPECT_THAT(px(200, 130), IsRgb(0, 0, 0));   // above it
    EXPECT_THAT(px(260, 100), IsRgb(0, 0, 0));   // right of it
    // y up: world y = 100 is 620 rows down the surface.
    const uint8_t* row =
        static_cast<const uint8_t*>(r->surface()->pixels) + 620 * r->surface()->pitch;
    Uint8 red, g, b;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[200], r->surface()->format, &red, &g, &b);
    EXPECT_EQ(red, 255);
    EXPECT_EQ(countWhere(r->surface(), 100, 50, 300, 150, isRed), 100 * 50);
}

TEST_F(HeadlessRender, ClearColourAndAlphaBlending) {
    r->render({rect(at(640, 360), {100, 100}, {1, 1, 1, 0.5f})}, Color::bytes(0, 0, 255));
    EXPECT_THAT(px(10, 10), IsRgb(0, 0, 255));
    EXPECT_THAT(px(640, 360), IsRgb(128, 128, 255));
}

TEST_F(HeadlessRender, RotationScaleAndTurnsAboutY) {
    // A square turned 45° about z: a diamond reaching 70 px along the axes, not the corners.
    draw({rect(at(640, 360, {0, 0, 45}), {100, 100}, Color::red())});
    EXPECT_TRUE(isRed(px(640 + 65, 360)));
    EXPECT_TRUE(isRed(px(640, 360 - 65)));
    EXPECT_FALSE(isRed(px(640 + 45, 360 + 45)));

    // Scaled twice as wide.
    draw({rect(at(640, 360, {}, {2, 1, 1}), {100, 100}, Color::red())});
    EXPECT_TRUE(isRed(px(640 + 95, 360)));
    EXPECT_FALSE(isRed(px(640 + 105, 360)));

    // A card turned 60° about y shows half its width.
    draw({rect(at(640, 360, {0, 60, 0}), {200, 100}, Color::red())});
    EXPECT_TRUE(isRed(px(640 + 45, 360)));
    EXPECT_FALSE(isRed(px(640 + 55, 360)));
    EXPECT_NEAR(countWhere(r->surface(), 500, 300, 780, 420, isRed), 100 * 100, 250);

    // Children inherit the parent's rotation: a child 100 px to the right of a parent turned
    // 90° sits 100 px above it.
    Affine child = at(640, 360, {0, 0, 90}) * at(100, 0);
    draw({rect(child, {20, 20}, Color::red())});
    EXPECT_TRUE(isRed(px(640, 460)));
    EXPECT_FALSE(isRed(px(740, 360)));
}

TEST_F(HeadlessRender, SpritesAreTintedAndUpright) {
    // Top row red, bottom row blue: the top of the texture is the top (higher y) of the quad.
    std::vector<uint8_t> px4 = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto s = Sprite::fromPixels("halves", 2, 2, px4);
    draw({sprite(*s, at(640, 360), {100, 100})});
    EXPECT_THAT(px(640, 390), IsRgb(255, 0, 0));
    EXPECT_THAT(px(640, 330), IsRgb(0, 0, 255));

    // Turned half round about y the texture shows mirrored left to right, still upright.
    std::vector<uint8_t> lr = {255, 0, 0, 255, 0, 255, 0, 255};  // left red, right green
    auto side = Sprite::fromPixels("sides", 2, 1, lr);
    draw({sprite(*side, at(640, 360, {0, 180, 0}), {100, 100})});
    EXPECT_THAT(px(620, 360), IsRgb(0, 255, 0));
    EXPECT_THAT(px(660, 360), IsRgb(255, 0, 0));
    // Half round about z: upside down and mirrored.
    draw({sprite(*s, at(640, 360, {0, 0, 180}), {100, 100})});
    EXPECT_THAT(px(640, 390), IsRgb(0, 0, 255));
    EXPECT_THAT(px(640, 330), IsRgb(255, 0, 0));
    draw({sprite(*side, at(640, 360, {0, 0, 180}), {100, 100})});
    EXPECT_THAT(px(620, 360), IsRgb(0, 255, 0));

    auto white = Sprite::fromPixels("white", 1, 1, {255, 255, 255, 255});
    draw({sprite(*white, at(300, 300), {50, 50}, {1, 0.5f, 0, 1})});
    EXPECT_THAT(px(300, 300), IsRgb(255, 128, 0));
    // The tint's alpha (the fading groups' opacity) fades the picture.
    draw({sprite(*white, at(300, 300), {50, 50}, {1, 1, 1, 0.25f})});
    EXPECT_THAT(px(300, 300), IsRgb(64, 64, 64));
}

TEST_F(HeadlessRender, SpriteTexturesAreCachedAndFollowTheirVersion) {
    auto s = Sprite::fromPixels("one", 1, 1, {255, 0, 0, 255});
    for (int i = 0; i < 3; ++i) draw({sprite(*s, at(100, 100), {10, 10})});
    EXPECT_EQ(r->stats().spriteTextures, 1u);
    EXPECT_TRUE(isRed(px(100, 100)));
    s->rgba = {0, 255, 0, 255};
    ++s->version;
    draw({sprite(*s, at(100, 100), {10, 10})});
    EXPECT_THAT(px(100, 100), IsRgb(0, 255, 0));
    EXPECT_EQ(r->stats().spriteTextures, 1u);
}

TEST_F(HeadlessRender, APictureDrawnLaterIsDrawnOnceWhenFirstShown) {
    int drawn = 0;
    auto s = Sprite::drawnLater("later", 1, 1, [&drawn] {
        ++drawn;
        return std::vector<uint8_t>{0, 0, 255, 255};
    });
    EXPECT_TRUE(s->pixelsOwed());
    EXPECT_EQ(drawn, 0);
    for (int i = 0; i < 3; ++i) draw({sprite(*s, at(100, 100), {10, 10})});
    EXPECT_THAT(px(100, 100), IsRgb(0, 0, 255));
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(s->pixelsOwed());
    EXPECT_EQ(s->pixels(), (std::vector<uint8_t>{0, 0, 255, 255}));
}

// Left half opaque red; right half green at half alpha above, see-through below.
std::shared_ptr<Sprite> halfClearSprite() {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[(y * 64 + x) * 4];
            if (x < 32) {
                p[0] = 255, p[3] = 255;
            } else if (y < 32) {
                p[1] = 255, p[3] = 128;
            }
        }
    return Sprite::fromPixels("half_clear", 64, 64, px);
}

TEST_F(HeadlessRender, UprightSpritesAtWholeSizesBlendLikeAnyOther) {
    auto s = halfClearSprite();
    DrawCommand under = rect(at(640, 360), {200, 200}, Color::bytes(0, 0, 255));
    // At its own size, then at half size: the second frame at that size draws a reduced copy.
    for (float side : {64.f, 32.f}) {
        for (int frame = 0; frame < 3; ++frame) {
            draw({under, sprite(*s, at(640, 360), {side, side})});
            const float q = side / 4;
            SCOPED_TRACE(testing::Message() << "side " << side << " frame " << frame);
            EXPECT_THAT(px(640 - q, 360), IsRgb(255, 0, 0));
            EXPECT_THAT(px(640 + q, 360 + q), IsRgb(0, 128, 127));
            EXPECT_THAT(px(640 + q, 360 - q), IsRgb(0, 0, 255));
            EXPECT_THAT(px(640 - 2 * q - 2, 360), IsRgb(0, 0, 255));  // just outside
        }
    }
    EXPECT_EQ(r->stats().spriteVariants, 1u);

    // A size that changes every frame (a card growing under the finger) is never copied.
    for (float side : {40.f, 41.f, 42.f, 43.f}) draw({sprite(*s, at(640, 360), {side, side})});
    EXPECT_EQ(r->stats().spriteVariants, 1u);

    // New pixels drop the reduced copies with the texture.
    std::fill(s->rgba.begin(), s->rgba.end(), 255);
    ++s->version;
    draw({sprite(*s, at(640, 360), {32, 32})});
    EXPECT_EQ(r->stats().spriteVariants, 0u);
    EXPECT_THAT(px(640 + 8, 360 - 8), IsRgb(255, 255, 255));
}

// Larger than its picture, or between whole pixels, a steady size gets a copy of its own too,
// and looks as the scaled quad did.
TEST_F(HeadlessRender, EnlargedAndInBetweenSizesAreCopiedFromTheirOwnCopies) {
    auto s = halfClearSprite();
    DrawCommand under = rect(at(640, 360), {200, 200}, Color::bytes(0, 0, 255));
    for (float side : {128.f, 47.6f}) {
        for (int frame = 0; frame < 3; ++frame) {
            draw({under, sprite(*s, at(640, 360), {side, side})});
            const float q = side / 4;
            SCOPED_TRACE(testing::Message() << "side " << side << " frame " << frame);
            EXPECT_THAT(px(640 - q, 360), IsRgb(255, 0, 0));
            EXPECT_THAT(px(640 + q, 360 + q), IsRgb(0, 128, 127));
            EXPECT_THAT(px(640 + q, 360 - q), IsRgb(0, 0, 255));
            EXPECT_THAT(px(640 - 2 * q - 2, 360), IsRgb(0, 0, 255));  // just outside
        }
    }
    EXPECT_EQ(r->stats().spriteVariants, 2u);
}

TEST_F(HeadlessRender, ATintedCopyLeavesTheTextureUntinted) {
    std::vector<uint8_t> white(64 * 64 * 4, 255);
    auto s = Sprite::fromPixels("white64", 64, 64, white);
    draw({sprite(*s, at(400, 360), {64, 64}, Color::red()),
          sprite(*s, at(800, 360), {64, 64}, {1, 1, 1, 0.5f})});
    EXPECT_THAT(px(400, 360), IsRgb(255, 0, 0));
    EXPECT_THAT(px(800, 360), IsRgb(128, 128, 128));
    // Enlarged or mirrored, it goes through SDL's geometry; upright, straight to the frame.
    draw({sprite(*s, at(400, 360), {100, 100}), sprite(*s, at(800, 360, {0, 180, 0}), {64, 64}),
          sprite(*s, at(600, 360), {64, 64})});
    EXPECT_THAT(px(400, 360), IsRgb(255, 255, 255));
    EXPECT_THAT(px(800, 360), IsRgb(255, 255, 255));
    EXPECT_THAT(px(600, 360), IsRgb(255, 255, 255));
}

TEST_F(HeadlessRender, SpriteFromFileAndBrokenSprites) {
    std::string path = tempPath("sprite.png");
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(img, path.c_str()), 0);
    SDL_FreeSurface(img);

    auto file = Sprite::fromFile("green", path);
    EXPECT_EQ(file->width, 4);  // read at once, for layout
    EXPECT_EQ(file->height, 2);
    auto broken = Sprite::fromPixels("short", 4, 4, {1, 2, 3});
    auto missing = Sprite::fromFile("gone", "/nonexistent/none.png", 8, 8);

    Log::Capture cap;
    for (int i = 0; i < 2; ++i)
        draw({sprite(*file, at(200, 200), {40, 20}), sprite(*broken, at(400, 200), {40, 40}),
              sprite(*missing, at(600, 200), {40, 40})});
    EXPECT_THAT(px(200, 200), IsRgb(0, 255, 0));
    EXPECT_THAT(px(400, 200), IsRgb(0, 0, 0));
    EXPECT_THAT(px(600, 200), IsRgb(0, 0, 0));
    EXPECT_EQ(cap.count("sprite short"), 1);  // reported once, not every frame
    EXPECT_EQ(cap.count("sprite gone"), 1);
    std::remove(path.c_str());
}

// A full-screen picture shown reduced (a shop's preview) and then at its own size: the texture,
// the reduced copy and the copy straight to the frame all come from one decode.
TEST_F(HeadlessRender, APictureIsDecodedOnceForAllItsCopies) {
    std::string path = tempPath("screen.png");
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(img, path.c_str()), 0);
    SDL_FreeSurface(img);
    auto s = Sprite::fromFile("screen", path);

    for (int i = 0; i < 3; ++i) draw({sprite(*s, at(200, 200), {256, 144})});
    EXPECT_EQ(r->stats().spriteVariants, 1u);
    draw({sprite(*s, at(640, 360), {1280, 720})});
    EXPECT_THAT(px(640, 360), IsRgb(0, 0, 255));
    EXPECT_EQ(r->stats().decodes, 1);
    std::remove(path.c_str());
}

// An opaque picture blits from its decode itself: it draws the same after the renderer has let
// the decode go (kept two frames, swept every 120), and its reduced copy is decoded again.
TEST_F(HeadlessRender, AnOpaquePictureOutlivesItsDecode) {
    std::vector<uint8_t> px4(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) px4[(y * 64 + x) * 4] = 0;  // left white, right cyan
    auto s = Sprite::fromPixels("opaque", 64, 64, px4);
    for (int frame = 0; frame < 250; ++frame) {
        // Moved every frame, so every frame blits it again.
        const float x = frame % 2 ? 300.f : 600.f;
        draw({sprite(*s, at(x, 360), {64, 64})});
        if (frame % 50 > 1) continue;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_THAT(px(x - 16, 360), IsRgb(255, 255, 255));
        EXPECT_THAT(px(x + 16, 360), IsRgb(0, 255, 255));
        EXPECT_THAT(px(900 - x, 360), IsRgb(0, 0, 0));
    }
    for (int i = 0; i < 2; ++i)
        draw({sprite(*s, at(300, 360), {32, 32}), sprite(*s, at(600, 360), {64, 64})});
    EXPECT_EQ(r->stats().spriteVariants, 1u);
    EXPECT_THAT(px(300 - 8, 360), IsRgb(255, 255, 255));
    EXPECT_THAT(px(300 + 8, 360), IsRgb(0, 255, 255));
    EXPECT_THAT(px(600 + 16, 360), IsRgb(0, 255, 255));
}

TEST_F(HeadlessRender, TextIsPlacedByAlignmentAndCentredVertically) {
    Label l;
    l.setText("Rummy");
    l.setFontSize(40);
    auto litColumns = [&](float x0, float x1) {
        return countWhere(r->surface(), x0, 300, x1, 420, isLit);
    };
    for (Align a : {Align::Left, Align::Center, Align::Right}) {
        l.align = a;
        draw({text(l, at(640, 360), {600, 100})});
        int left = litColumns(340, 540), mid = litColumns(540, 740), right = litColumns(740, 940);
        SCOPED_TRACE(static_cast<int>(a));
        EXPECT_GT(a == Align::Left ? left : a == Align::Center ? mid : right, 50);
        EXPECT_EQ(a == Align::Left     ? mid + right
                  : a == Align::Center ? left + right
                                       : left + mid,
                  0);
    }
    // Vertically centred: ink above and below the middle line.
    l.align = Align::Center;
    draw({text(l, at(640, 360), {600, 100})});
    EXPECT_GT(countWhere(r->surface(), 540, 360, 740, 400, isLit), 20);
    EXPECT_GT(countWhere(r->surface(), 540, 330, 740, 360, isLit), 20);
    EXPECT_EQ(countWhere(r->surface(), 540, 400, 740, 420, isLit), 0);
}

TEST_F(HeadlessRender, AShrinkingLabelKeepsAWideTextInsideItsBox) {
    Label l;
    l.setText("A text far wider than its box");
    l.setFontSize(40);
    // A 200 x 60 box at the middle of the screen: 540..740.
    auto outside = [&] {
        return countWhere(r->surface(), 300, 300, 540, 420, isLit) +
               countWhere(r->surface(), 740, 300, 980, 420, isLit);
    };
    for (Align a : {Align::Left, Align::Center, Align::Right}) {
        SCOPED_TRACE(static_cast<int>(a));
        l.align = a;
        l.shrinkToFit = false;
        draw({text(l, at(640, 360), {200, 60})});
        EXPECT_GT(outside(), 100);
        l.shrinkToFit = true;
        draw({text(l, at(640, 360), {200, 60})});
        EXPECT_EQ(outside(), 0);
        EXPECT_GT(countWhere(r->surface(), 540, 330, 740, 390, isLit), 100);
    }
    // A text that fits is drawn at its own size, shrinking or not.
    l.setText("Hi");
    draw({text(l, at(640, 360), {200, 60})});
    const int fits = countWhere(r->surface(), 540, 300, 740, 420, isLit);
    l.shrinkToFit = false;
    draw({text(l, at(640, 360), {200, 60})});
    EXPECT_EQ(countWhere(r->surface(), 540, 300, 740, 420, isLit), fits);
}

// Indian letters reach far above and below the Latin face's box (vowel signs over the
// headline, conjuncts under it): they are centred on their ink, and a label that fits itself
// to its box is also lowered to the box's height, so no sign stands over a button's edge.
TEST_F(HeadlessRender, IndianTextIsCentredOnItsInkAndFittedToItsBoxsHeight) {
    Label l;
    l.shrinkToFit = true;
    struct Case {
        const char* text;
        int px;
        Vec2 box;
    };
    const Case cases[] = {
        {"डिक्लेयर", 36, {300, 60}},    // fits: drawn at its own size, centred on the ink
        {"उपलब्धियाँ", 60, {400, 30}},  // too tall for its box: lowered to its height
        {"તમે જીતી ગયા!", 60, {400, 34}},
        {"Rummy", 40, {600, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        l.setText(c.text);
        l.setFontSize(c.px);
        const DrawCommand cmd = text(l, at(640, 360), c.box);
        draw({cmd});
        const auto ink = r->textInk(cmd);
        ASSERT_TRUE(ink);
        EXPECT_LE(ink->top, 360 + c.box.y / 2 + 1);
        EXPECT_GE(ink->bottom, 360 - c.box.y / 2 - 1);
        EXPECT_GT(ink->top - ink->bottom, c.box.y / 3);  // not shrunk to nothing
        // What textInk says is where the pixels are: nothing lit above or below it.
        EXPECT_EQ(countWhere(r->surface(), 300, ink->top + 2, 980, 460, isLit), 0);
        EXPECT_EQ(countWhere(r->surface(), 300, 260, 980, ink->bottom - 2, isLit), 0);
        if (c.text[0] != 'R') {
            // Centred on the ink, to the pixel.
            EXPECT_NEAR((ink->top + ink->bottom) / 2, 360, 1.f);
        }
    }
}

TEST_F(HeadlessRender, TextCacheRendersEachTextOnce) {
    Label a, b, c;
    a.setText("नमस्ते दुनिया");
    b.setText("नमस्ते दुनिया");  // same text, size and style: one texture
    c.setText("હવે તમારા ફોન પર Rummy");
    DrawList list = {text(a, at(300, 600), {400, 60}), text(b, at(300, 500), {400, 60}),
                     text(c, at(300, 400), {400, 60})};
    draw(list);
    const int after = r->stats().textRenders;
    EXPECT_EQ(after, 2);
    EXPECT_EQ(r->stats().textTextures, 2u);
    for (int i = 0; i < 5; ++i) draw(list);
    EXPECT_EQ(r->stats().textRenders, after);

    // A change re-renders; changing back finds the earlier texture.
    a.setText("Rummy");
    draw(list);
    EXPECT_EQ(r->stats().textRenders, after + 1);
    a.setText("नमस्ते दुनिया");
    draw(list);
    EXPECT_EQ(r->stats().textRenders, after + 1);
    // Size and style are part of the text's identity.
    a.setFontSize(40);
    draw(list);
    a.setStyle(FontStyle::Bold);
    draw(list);
    EXPECT_EQ(r->stats().textRenders, after + 3);
}

TEST_F(HeadlessRender, TextCacheDropsTheLeastRecentlyDrawn) {
    r->setTextCacheLimits(2, 64u << 20);
    Label l;
    for (const char* t : {"one", "two", "three", "four"}) {
        l.setText(t);
        draw({text(l, at(640, 360), {400, 60})});
    }
    EXPECT_EQ(r->stats().textTextures, 2u);
    int renders = r->stats().textRenders;
    l.setText("four");  // still cached
    draw({text(l, at(640, 360), {400, 60})});
    EXPECT_EQ(r->stats().textRenders, renders);
    l.setText("one");  // dropped, rendered again
    draw({text(l, at(640, 360), {400, 60})});
    EXPECT_EQ(r->stats().textRenders, renders + 1);

    // Texts on screen in this frame stay even beyond the limit.
    Label x, y, z;
    x.setText("x");
    y.setText("y");
    z.setText("z");
    draw({text(x, at(100, 100), {50, 50}), text(y, at(200, 100), {50, 50}),
          text(z, at(300, 100), {50, 50})});
    EXPECT_EQ(r->stats().textTextures, 3u);
    EXPECT_GT(countWhere(r->surface(), 80, 80, 320, 120, isLit), 30);
}

TEST_F(HeadlessRender, AReusedLabelAddressNeverShowsTheOldText) {
    // Pre-set versions coincide: the cache must check the text itself.
    auto* mem = new Label;
    mem->setText("first");
    draw({text(*mem, at(640, 360), {400, 60})});
    uint32_t v = mem->version();
    mem->~Label();
    auto* again = new (mem) Label;
    again->setText("second text");
    ASSERT_EQ(again->version(), v);
    draw({text(*again, at(640, 360), {400, 60})});
    EXPECT_EQ(r->stats().textRenders, 2);
    delete again;
}

TEST_F(HeadlessRender, ScreenshotWritesAReadablePng) {
    std::string path = tempPath("shot.png");
    EXPECT_FALSE(r->saveScreenshot(path));  // nothing drawn yet
    draw({rect(at(100, 100), {50, 50}, Color::red())});
    ASSERT_TRUE(r->saveScreenshot(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    EXPECT_TRUE(isRed(worldPixel(rgba, 100, 100)));
    EXPECT_FALSE(isRed(worldPixel(rgba, 200, 100)));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);
    EXPECT_FALSE(r->saveScreenshot("/nonexistent/dir/shot.png"));

    // Every byte must reach the file: a device that takes none, and a disk that fills up in the
    // last bytes (a cut picture is removed, not left behind as if saved).
    EXPECT_FALSE(r->saveScreenshot("/dev/full"));
    const auto size = std::filesystem::file_size(path);
    std::remove(path.c_str());
    bool saved = true;
    {
        testsupport::FileSizeLimit diskFull(size - 10);
        saved = r->saveScreenshot(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(EngineRender, TheEnginesDrawListReachesThePixels) {
    auto r = SdlRenderer::createHeadless();
    ASSERT_TRUE(r);
    Engine e;
    e.setRenderBackend(r.get());
    e.clearColor = Color::black();
    Node* panel = e.sceneRoot().addChild("Panel");
    panel->setLocalPosition({640, 360, 0});
    panel->setSize({400, 200});
    panel->add<Picture>()->color = Color::red();
    auto* group = panel->add<CanvasGroup>();
    Node* caption = panel->addChild("Caption");
    caption->setSize({400, 60});
    caption->add<Label>()->setText("अपने फोन में Rummy खेल");
    e.step(1.f / 60);
    EXPECT_TRUE(isRed(worldPixel(r->surface(), 460, 300)));
    // The caption is drawn on top in white.
    EXPECT_GT(
        countWhere(r->surface(), 440, 330, 840, 390, [](Rgba p) { return p.g > 200 && p.b > 200; }),
        100);
    group->alpha = 0.5f;
    e.step(1.f / 60);
    EXPECT_NEAR(worldPixel(r->surface(), 460, 300).r, 128, 3);
}

// A picture whose file is still coming (the browser's later load) is neither reported nor given
// up: the frames go on being drawn, though nothing else changes, and it shows once its file is in.
TEST(EngineRender, APictureStillComingIsDrawnOnceItsFileIsIn) {
    struct Reset {
        ~Reset() { clearLaterFilesForTest(); }
    } reset;
    auto r = SdlRenderer::createHeadless();
    ASSERT_TRUE(r);
    Engine e;
    e.setRenderBackend(r.get());
    e.setSkipUnchangedFrames(true);
    e.clearColor = Color::black();
    const std::string path = tempPath("later.png");
    std::remove(path.c_str());
    Node* n = e.sceneRoot().addChild("Card");
    n->setLocalPosition({640, 360, 0});
    n->setSize({100, 100});
    n->add<Picture>()->sprite = Sprite::fromFile("later", path, 4, 4);

    setLaterFilesForTest({true, false, 0.5f});
    Log::Capture cap;
    for (int i = 0; i < 3; ++i) e.step(1.f / 60);
    EXPECT_EQ(e.framesDrawn(), 3);  // drawn again while it waits
    EXPECT_THAT(worldPixel(r->surface(), 640, 360), IsRgb(0, 0, 0));
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(img, path.c_str()), 0);
    SDL_FreeSurface(img);
    setLaterFilesForTest({});
    e.step(1.f / 60);
    EXPECT_TRUE(isRed(worldPixel(r->surface(), 640, 360)));
    EXPECT_EQ(cap.count("later"), 0);
    std::remove(path.c_str());
}

// The fit check names each text that leaves its box or the plate it sits on, and nothing else:
// a caption wider than its button, one beside its icon (not on it), a plain label that does
// not fit itself.
TEST(TextFit, NamesTheTextsWhoseInkLeavesTheirBoxOrPlate) {
    auto r = SdlRenderer::createHeadless();
    ASSERT_TRUE(r);
    Engine e;
    e.setRenderBackend(r.get());
    Node* button = e.sceneRoot().addChild("Button");
    button->setLocalPosition({640, 360, 0});
    button->setSize({160, 50});
    button->add<Picture>();
    const auto caption = [&](Node* on, const char* name, Vec3 pos, Vec2 box, const char* s) {
        Node* n = on->addChild(name);
        n->setLocalPosition(pos);
        n->setSize(box);
        auto* l = n->add<Label>();
        l->setText(s);
        l->setFontSize(30);
        l->shrinkToFit = true;
        return l;
    };
    caption(button, "Fits", {0, 0, 0}, {150, 44}, "खरीदें");
    caption(button, "Beside", {200, 0, 0}, {150, 44}, "प्योर सीक्वेंस");  // off the icon: its own
    Label* wide = caption(button, "Wide", {0, 0, 0}, {240, 44}, "मुख्य मेनू पर वापस जाएँ");
    Label* plain = caption(button, "Plain", {0, -60, 0}, {60, 20}, "आप जीत गए!");
    plain->shrinkToFit = false;  // not looked at
    e.step(1.f / 60);
    std::vector<std::string> faults = textsOutOfPlace(e, *r);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_THAT(faults[0], ::testing::HasSubstr("Button/Wide 'मुख्य मेनू पर वापस जाएँ': ink "));
    EXPECT_THAT(faults[0], ::testing::HasSubstr("px left of its plate Button"));
    EXPECT_THAT(faults[0], ::testing::HasSubstr("px right of its plate Button"));
    // Narrowed to its plate, it fits.
    wide->node().setSize({150, 44});
    e.step(1.f / 60);
    EXPECT_TRUE(textsOutOfPlace(e, *r).empty()) << ::testing::PrintToString(textsOutOfPlace(e, *r));
}
