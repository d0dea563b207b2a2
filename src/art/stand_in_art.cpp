/*
 * Draws card faces, backs, tables and the joker badge in code, as RGBA pixels. Each picture
 * function fills a Canvas, lays shapes over it from back to front and turns the buffer into a
 * sprite. A shape is a yes or no test on a point; Canvas::shape samples it and blends the colour
 * by coverage, and rounded boxes, suit pips and text all go through it. Order matters: later
 * shapes cover earlier ones, cards have their corners cut after the last shape, and sprite gives
 * the buffer away, so nothing may be drawn after it.
 */
#include "art/stand_in_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rummy::standin {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// A picture being drawn; shapes are tested at 3 x 3 points a pixel for smooth edges.
class Canvas {
  public:
    Canvas(int w, int h, Rgb fill, std::uint8_t alpha = 255) : w_(w), h_(h), px_(w * h * 4) {
        for (int i = 0; i < w * h; ++i) set(i, fill, alpha);
    }

    // The box only limits which pixels are tested, with x1 and y1 left out; inside decides the
    // outline. A box smaller than the shape would cut it off.
    template <class Inside>
    void shape(int x0, int y0, int x1, int y1, Rgb c, Inside inside) {
        // Clipping to the canvas lets callers pass shapes that hang over an edge; blend writes
        // without any test of its own.
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int hits = 0;
                // The sample points lie at 1/6, 1/2 and 5/6 of the pixel each way. With 6 of the 9
                // inside, the colour is mixed in at two thirds.
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx)
                        if (inside(x + (sx + 0.5f) / 3, y + (sy + 0.5f) / 3)) ++hits;
                if (hits) blend(x, y, c, hits / 9.f);
            }
    }
    void rect(int x, int y, int w, int h, Rgb c) {
        shape(x, y, x + w, y + h, c, [](float, float) { return true; });
    }
    void roundRect(float x, float y, float w, float h, float r, Rgb c) {
        // The start is rounded down and the end up, so a box at fractional positions keeps its
        // partly covered edge pixels.
        shape(int(x), int(y), int(std::ceil(x + w)), int(std::ceil(y + h)), c,
              [=](float px, float py) {
                  // qx and qy measure how far the point lies outside the inner box that remains
                  // after taking r off every side. Along a straight edge one of them is 0; in a
                  // corner both count and give the arc. With r at half the side the box becomes a
                  // circle.
                  const float qx = std::max(std::abs(px - (x + w / 2)) - (w / 2 - r), 0.f);
                  const float qy = std::max(std::abs(py - (y + h / 2)) - (h / 2 - r), 0.f);
                  return qx * qx + qy * qy <= r * r;
              });
    }
    // Rounded corners outside the radius become transparent (the card's outline).
    void clipCorners(float r) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float qx = std::max(std::abs(px - w_ / 2.f) - (w_ / 2.f - r), 0.f);
                const float qy = std::max(std::abs(py - h_ / 2.f) - (h_ / 2.f - r), 0.f);
                // d is the distance of the pixel centre past the arc. At d = 0.2 alpha becomes 255
                // * 0.3, stored as 76; from 0.5 on it is 0. Pixels inside the arc keep the alpha
                // they had.
                const float d = std::sqrt(qx * qx + qy * qy) - r;
                if (d > 0)
                    px_[(y * w_ + x) * 4 + 3] = std::uint8_t(255 * std::clamp(0.5f - d, 0.f, 1.f));
            }
    }
    eng::SpritePtr sprite(std::string name) {
        return eng::Sprite::fromPixels(std::move(name), w_, h_, std::move(px_));
    }

  private:
    // Takes a pixel number, y * w_ + x, not a byte offset; each pixel holds four bytes.
    void set(int i, Rgb c, std::uint8_t a) {
        px_[i * 4] = c.r, px_[i * 4 + 1] = c.g, px_[i * 4 + 2] = c.b, px_[i * 4 + 3] = a;
    }
    // k is the coverage, above 0 and up to 1. Each colour channel moves that share of the way to
    // c: from 252 towards 20 at one third gives 174, the fraction dropped. Alpha takes the larger
    // of the old value and 255 * k, so an opaque canvas stays opaque and a clear one fills in
    // where shapes land.
    void blend(int x, int y, Rgb c, float k) {
        std::uint8_t* p = &px_[(y * w_ + x) * 4];
        p[0] = std::uint8_t(p[0] + (c.r - p[0]) * k);
        p[1] = std::uint8_t(p[1] + (c.g - p[1]) * k);
        p[2] = std::uint8_t(p[2] + (c.b - p[2]) * k);
        p[3] = std::uint8_t(std::max<float>(p[3], 255 * k));
    }
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// --- suit shapes in a unit box: x, y in [-1, 1], y down --------------------------------------
bool inCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
bool inTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    // The sign tells on which side of the line through the two points (x, y) lies.
    auto side = [&](float x1, float y1, float x2, float y2) {
        return (x - x2) * (y1 - y2) - (x1 - x2) * (y - y2);
    };
    const float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    // The point is inside unless the signs differ. A zero agrees with both, so points on an edge
    // belong to the triangle, and the corners may be given in either turning direction.
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}
bool inHeart(float x, float y) {
    // Two round lobes that overlap by 0.05 on each side of the middle, and a triangle that closes
    // them to a point at y = 0.95.
    return inCircle(x, y, -0.45f, -0.35f, 0.5f) || inCircle(x, y, 0.45f, -0.35f, 0.5f) ||
           inTriangle(x, y, -0.93f, -0.18f, 0.93f, -0.18f, 0, 0.95f);
}
bool inSuit(int suit, float x, float y) {
    switch (suit) {
        case 1:  // club
            // Three leaves, a small circle that fills the gap between them, and a triangle for the
            // stem.
            return inCircle(x, y, 0, -0.48f, 0.4f) || inCircle(x, y, -0.47f, 0.12f, 0.4f) ||
                   inCircle(x, y, 0.47f, 0.12f, 0.4f) || inCircle(x, y, 0, 0, 0.2f) ||
                   inTriangle(x, y, 0, 0.1f, -0.3f, 0.95f, 0.3f, 0.95f);
        case 2:  // diamond
            return std::abs(x) / 0.78f + std::abs(y) <= 1;
        case 3:
            return inHeart(x, y);
        case 4:  // spade: a heart upside down with a stem
            // Negating y turns the heart over; the factor and offset squeeze and shift it, so the
            // tip at 0.95 lands near y = -0.79.
            return inHeart(x, -y * 1.08f + 0.1f) ||
                   inTriangle(x, y, 0, 0.2f, -0.3f, 0.95f, 0.3f, 0.95f);
        default: {  // a five-pointed star
            constexpr float kPi = 3.14159265f;
            // The quarter turn puts angle 0 straight up, as y grows downwards, so one point of the
            // star faces the top.
            const float a = std::atan2(y, x) + kPi / 2, r = std::sqrt(x * x + y * y);
            // fmod keeps the sign of its input and the angle can be negative. Adding 10 * kPi,
            // which is 25 whole segments, makes it positive without turning the star.
            const float seg = std::fmod(a + 10 * kPi, 2 * kPi / 5) / (2 * kPi / 5);  // 0..1
            // The radius runs from 0.97 at a segment's ends, the points, down to 0.42 at its
            // middle, the notches.
            const float edge = 0.42f + 0.55f * std::abs(seg - 0.5f) * 2;
            return r <= edge;
        }
    }
}

// Suit 0 is accepted too: it reaches the default case of inSuit and draws the joker's star.
template <class C>
void pip(C& c, int suit, float cx, float cy, float size, Rgb col) {
    // size is the full width, so dividing by half of it maps the box to the -1..1 range inSuit
    // expects. The + 1 below brings back the pixel that rounding down would lose.
    const float h = size / 2;
    c.shape(int(cx - h), int(cy - h), int(cx + h) + 1, int(cy + h) + 1, col,
            [=](float x, float y) { return inSuit(suit, (x - cx) / h, (y - cy) / h); });
}

// --- a 5 x 7 pixel font for the indexes ---------------------------------------------------------
const char* glyph(char ch) {
    // A glyph is 35 characters, seven rows of five from the top, with '1' for a dot. text reads it
    // by that layout, so every string here must have the full length.
    switch (ch) {
        case '0':
            return "01110100011001110101110011000101110";
        case '1':
            return "00100011000010000100001000010001110";
        case '2':
            return "01110100010000100110010001000011111";
        case '3':
            return "11110000010000101110000010000111110";
        case '4':
            return "00010001100101010010111110001000010";
        case '5':
            return "11111100001111000001000011000101110";
        case '6':
            return "00110010001000011110100011000101110";
        case '7':
            return "11111000010001000100010000100001000";
        case '8':
            return "01110100011000101110100011000101110";
        case '9':
            return "01110100011000101111000010001001100";
        case 'A':
            return "01110100011000111111100011000110001";
        case 'J':
            return "00111000100001000010000101001001100";
        case 'Q':
            return "01110100011000110001101011001001101";
        case 'K':
            return "10001100101010011000101001001010001";
        case 'O':
            return "01110100011000110001100011000101110";
        case 'E':
            return "11111100001000011110100001000011111";
        case 'R':
            return "11110100011000111110101001001010001";
        default:
            // A character without a drawing comes out blank but still takes its place in the line.
            return "00000000000000000000000000000000000";
    }
}
// Draws `text` with its top-left corner at (x, y), `scale` pixels a font dot.
void text(Canvas& c, const std::string& s, float x, float y, float scale, Rgb col) {
    for (char ch : s) {
        const char* g = glyph(ch);
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
                if (g[gy * 5 + gx] == '1')
                    c.roundRect(x + gx * scale, y + gy * scale, scale, scale, scale * 0.3f, col);
        // Five dots of glyph and one of gap.
        x += 6 * scale;
    }
}
// Leaves out the gap after the last glyph: "10" at scale 4 is (12 - 1) * 4 = 44 wide. The text
// must not be empty, because the subtraction is unsigned and would wrap.
float textWidth(const std::string& s, float scale) {
    return (6 * s.size() - 1) * scale;
}

// --- the seven looks -----------------------------------------------------------------------------
struct Look {
    // paper covers the card inside a thin rim of border; border also draws the frame around the
    // middle pip when bigPip is false.
    Rgb paper, border;
    std::array<Rgb, 5> ink;  // by suit code; [0] the joker's
    float indexScale;        // font dot size of the index
    bool bigPip;             // one large pip in the middle, or a framed one
};
// The position is the set number. face clamps to 0..6, so a look added or removed here needs that
// range changed with it.
const Look kLooks[7] = {
    // classic
    {{252, 252, 248},
     {170, 170, 170},
     {{{120, 40, 160}, {20, 20, 20}, {200, 20, 30}, {200, 20, 30}, {20, 20, 20}}},
     4,
     false},
    // large index
    {{255, 250, 235},
     {120, 100, 60},
     {{{150, 60, 20}, {25, 25, 25}, {210, 30, 40}, {210, 30, 40}, {25, 25, 25}}},
     5.5f,
     true},
    // four colours
    {{250, 252, 255},
     {90, 110, 160},
     {{{130, 50, 170}, {20, 130, 50}, {30, 80, 210}, {210, 30, 40}, {25, 25, 25}}},
     4.5f,
     false},
    // dark
    {{40, 42, 50},
     {200, 170, 90},
     {{{230, 190, 80}, {235, 235, 235}, {255, 110, 120}, {255, 110, 120}, {235, 235, 235}}},
     4.5f,
     true},
    // sea
    {{226, 244, 250},
     {40, 120, 150},
     {{{20, 110, 140}, {10, 50, 80}, {220, 60, 60}, {220, 60, 60}, {10, 50, 80}}},
     4.5f,
     false},
    // gold
    {{255, 246, 214},
     {190, 140, 30},
     {{{170, 100, 10}, {60, 40, 10}, {190, 30, 30}, {190, 30, 30}, {60, 40, 10}}},
     4.5f,
     true},
    // royal
    {{246, 240, 255},
     {110, 60, 170},
     {{{110, 60, 170}, {35, 20, 60}, {200, 20, 110}, {200, 20, 110}, {35, 20, 60}}},
     4.5f,
     false},
};

// 10 is the one rank with two characters, so face lays out the index column by its width.
std::string rankText(int rank) {
    switch (rank) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        default:
            return std::to_string(rank);
    }
}

}  // namespace

eng::SpritePtr face(int set, int index) {
    // An unknown set gets the nearest look. index is not clamped and has to be 0..52: 53 would
    // give suit 5, past the end of ink. The face lists hold 53 pictures and refuse other indexes.
    set = std::clamp(set, 0, 6);
    const Look& look = kLooks[set];
    const int W = kFaceWidth, H = kFaceHeight;
    Canvas c(W, H, look.border);
    // The canvas starts in the border colour, so paper set in by 3 pixels leaves the rim showing.
    c.roundRect(3, 3, W - 6, H - 6, 13, look.paper);
    if (index == 52) {
        const Rgb ink = look.ink[0];
        const float s = look.indexScale * 0.8f;
        // "JOKER" down the left edge, a star in the middle.
        const std::string word = "JOKER";
        // A letter is 7 dots high and the step 8.5, which leaves a gap of 1.5 dots between
        // letters.
        for (size_t i = 0; i < word.size(); ++i)
            text(c, std::string(1, word[i]), 14, 14 + i * 8.5f * s, s, ink);
        pip(c, 0, W * 0.58f, H * 0.5f, 100, ink);
    } else {
        // The reverse of cardArtIndex: 36 gives suit 36 / 13 + 1 = 3 and rank 36 % 13 + 2 = 12,
        // the queen of hearts.
        const int suit = index / 13 + 1, rank = index % 13 + 2;
        const Rgb ink = look.ink[suit];
        const std::string r = rankText(rank);
        const float s = look.indexScale;
        // The index sits in the strip a neighbour leaves uncovered in a fanned group.
        const float tx =
            12 + (rank == 10 ? 0 : std::max(0.f, (textWidth("10", s) - textWidth(r, s)) / 2));
        // tx centres a single character in the width of "10". At s = 4 that is 12 + (44 - 20) / 2
        // = 24.
        text(c, r, tx, 14, s, ink);
        // The small pip grows with the index: 30 pixels at dot size 4, 33 at 4.5 and 39 at 5.5.
        const float small = 30 + (s - 4) * 6;
        // Shares the centre line of the index above it. Its height adds the top margin, seven font
        // dots, a gap of 10 and half the pip: 14 + 28 + 10 + 15 = 67 at s = 4.
        pip(c, suit, 12 + textWidth("10", s) / 2, 14 + 7 * s + 10 + small / 2, small, ink);
        if (look.bigPip) {
            pip(c, suit, W * 0.6f, H * 0.6f, 92, ink);
        } else {
            // A box of border with a box of paper 3 pixels inside it leaves a thin frame. Its
            // centre is at 0.36 + 0.27 = 0.63 of the width and 0.3 + 0.3 = 0.6 of the height,
            // where the pip goes.
            c.roundRect(W * 0.36f, H * 0.3f, W * 0.54f, H * 0.6f, 10, look.border);
            c.roundRect(W * 0.36f + 3, H * 0.3f + 3, W * 0.54f - 6, H * 0.6f - 6, 8, look.paper);
            pip(c, suit, W * 0.63f, H * 0.6f, 70, ink);
        }
        // The index again, upside down in spirit: a small copy at the bottom right.
        text(c, r, W - 14 - textWidth(r, 2.5f), H - 14 - 7 * 2.5f, 2.5f, ink);
    }
    // Has to follow the last shape: blend raises alpha, so a shape drawn later could make a cut
    // corner visible again.
    c.clipCorners(14);
    return c.sprite("standin_face_" + std::to_string(set) + "_" + std::to_string(index));
}

eng::SpritePtr back(int k) {
    static const Rgb kBack[][2] = {
        {{170, 30, 40}, {230, 120, 110}}, {{25, 60, 150}, {110, 150, 230}},
        {{20, 110, 60}, {120, 200, 140}}, {{60, 40, 110}, {170, 140, 220}},
        {{30, 30, 30}, {200, 170, 80}},   {{180, 100, 20}, {250, 200, 120}}};
    // The second remainder brings a negative k into 0..5 as well: -1 gives 5.
    const Rgb* col = kBack[((k % 6) + 6) % 6];
    const int W = kFaceWidth, H = kFaceHeight;
    Canvas c(W, H, {255, 255, 255});
    c.roundRect(10, 10, W - 20, H - 20, 8, col[0]);
    // A lattice, a different spacing per back.
    const float step = 14 + 3 * (k % 3);
    c.shape(12, 12, W - 12, H - 12, col[1], [=](float x, float y) {
        // a repeats along one diagonal and b along the other, so lines cross wherever either is
        // below 2.2. x - y can be negative, and adding 1000 whole steps keeps fmod positive
        // without moving the pattern.
        const float a = std::fmod(x + y, step), b = std::fmod(x - y + 1000 * step, step);
        return a < 2.2f || b < 2.2f;
    });
    // A disc in the ground colour, radius half its side, clears the lattice behind the pip.
    c.roundRect(W / 2.f - 34, H / 2.f - 34, 68, 68, 34, col[0]);
    // Backs 0 to 3 show club, diamond, heart and spade; back 4 starts again with the club.
    pip(c, 1 + k % 4, W / 2.f, H / 2.f, 46, col[1]);
    c.clipCorners(14);
    return c.sprite("standin_back_" + std::to_string(k));
}

eng::SpritePtr table(int k) {
    static const Rgb kFelt[] = {
        {18, 92, 52}, {20, 70, 120}, {110, 30, 40}, {60, 40, 90}, {40, 40, 44}};
    const Rgb f = kFelt[((k % 5) + 5) % 5];
    // A quarter of the scene art's 1280 x 720 each way, so the proportions match with far fewer
    // pixels to sample.
    const int W = 320, H = 180;
    Canvas c(W, H, f);
    // A lighter middle, darker edges.
    c.shape(0, 0, W, H,
            {std::uint8_t(std::min(255, f.r + 40)), std::uint8_t(std::min(255, f.g + 40)),
             std::uint8_t(std::min(255, f.b + 40))},
            [=](float x, float y) {
                // An ellipse reaching 45% of each side from the centre, 144 pixels across and 81
                // down. The min calls above keep a bright felt from wrapping past 255.
                const float dx = (x - W / 2.f) / (W * 0.45f), dy = (y - H / 2.f) / (H * 0.45f);
                return dx * dx + dy * dy < 1;
            });
    return c.sprite("standin_table_" + std::to_string(k));
}

eng::SpritePtr jokerBadge() {
    // Starts fully transparent, so whatever the discs do not cover stays clear and no corner cut
    // is needed.
    Canvas c(64, 64, {0, 0, 0}, 0);
    c.roundRect(2, 2, 60, 60, 30, {120, 60, 10});
    c.roundRect(5, 5, 54, 54, 27, {250, 200, 60});
    // Centred by hand: the J is 25 wide and 35 high at scale 5, which puts its corner at 19.5,
    // 14.5.
    text(c, "J", 32 - textWidth("J", 5) / 2, 32 - 3.5f * 5, 5, {110, 20, 20});
    return c.sprite("standin_joker_badge");
}

}  // namespace rummy::standin
