/*
 * Computes each pixel's colour from its position and blends layers onto a canvas from the bottom
 * up, giving card backs, tables, backgrounds and a joker badge. For a back, a set of colours
 * becomes a paint function of x and y, which is laid over the margin; an emblem may follow, and
 * the border and corner cut come last. Tables all pass through one routine that takes colours and
 * a noise seed. The draw functions choose a design by index, in the order of the name lists.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "faces.h"
#include "shapes.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float fract(float v) {
    return v - std::floor(v);
}
// Anti-aliased coverage of a line of half width `hw` at distance `d` (pixels).
float lineCover(float d, float hw) {
    return clamp01(hw - std::fabs(d) + 0.5f);
}
// Eases from 0 at a to 1 at b. With a greater than b it falls as v grows, which dotPaint relies
// on; the two must differ, or the division is by zero.
float smooth(float a, float b, float v) {
    float t = clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}

Mask full(int w, int h) {
    Mask m(0, 0, w, h);
    std::fill(m.v.begin(), m.v.end(), 1.0f);
    return m;
}

// ---------------------------------------------------------------- backs

constexpr int CW = kCardW, CH = kCardH;
constexpr float kMargin = 9;

Path fieldPath(float inset = 0) {
    return Path().addRoundRect(kMargin + inset, kMargin + inset, CW - 2 * (kMargin + inset),
                               CH - 2 * (kMargin + inset), 7 - inset * 0.5f);
}

struct BackSpec {
    Color margin, base, line, accent;
};

// Distance from (x, y) to the nearest line of a family at angle `ang` with period `p`.
float stripeDist(float x, float y, float ang, float p) {
    float u = x * std::cos(ang) + y * std::sin(ang);
    // The result is signed, from -p/2 to p/2, and is zero half a period past each multiple of p.
    // With p 15 the lines sit at u 7.5, 22.5 and so on, so none passes through the origin.
    return (fract(u / p) - 0.5f) * p;
}

Paint latticePaint(BackSpec s) {
    return [s](float x, float y) {
        float cx = x - CW / 2.0f, cy = y - CH / 2.0f;
        const float p = 15;
        float d1 = stripeDist(cx, cy, kPi / 4, p), d2 = stripeDist(cx, cy, -kPi / 4, p);
        float lines = std::max(lineCover(d1, 1.3f), lineCover(d2, 1.3f));
        // Little diamonds where the bars cross.
        float knot = clamp01(3.4f - (std::fabs(d1) + std::fabs(d2)) + 0.5f);
        // The accent goes on last, so a knot covers the bars crossing under it. The sum of both
        // distances is small only near a crossing: the knot is solid up to 2.9 and gone at 3.9.
        Color c = mix(s.base, s.line, lines);
        return mix(c, s.accent, knot);
    };
}

Paint stripePaint(BackSpec s) {
    return [s](float x, float y) {
        float d = stripeDist(x, y, kPi / 4, 12);
        float band = clamp01(3.0f - std::fabs(d) + 0.5f);
        return mix(s.base, s.line, band);
    };
}

Paint dotPaint(BackSpec s) {
    return [s](float x, float y) {
        const float p = 10;
        float gx = std::round(x / p) * p, gy = std::round(y / p) * p;
        // The radius depends on the dot's centre, not on the pixel, so each dot stays round. It
        // falls from 3.2 within 20 pixels of the card's centre to 1.2 beyond 110. Even 3.2 plus
        // the soft edge is under half the spacing, so testing the nearest dot is enough.
        float r = 1.2f + 2.0f * smooth(110, 20, std::hypot(gx - CW / 2.0f, gy - CH / 2.0f));
        float d = std::hypot(x - gx, y - gy);
        return mix(s.base, s.line, clamp01(r - d + 0.5f));
    };
}

Paint decoPaint(BackSpec s) {
    return [s](float x, float y) {
        float cx = x - CW / 2.0f, cy = (y - CH / 2.0f) * 0.72f;
        float m = std::fabs(cx) + std::fabs(cy);  // concentric diamonds
        float d = (fract(m / 11) - 0.5f) * 11;
        float ring = lineCover(d, 1.0f);
        // Chevron fans in the four corners.
        float fan = 0;
        // Absolute values fold the card onto one quarter, so the fan worked out for one corner of
        // the field appears mirrored in the other three.
        float ax = std::fabs(cx), ay = std::fabs(y - CH / 2.0f);
        float ang = std::atan2(ay - (CH / 2.0f - kMargin), ax - (CW / 2.0f - kMargin));
        float rr = std::hypot(ax - (CW / 2.0f - kMargin), ay - (CH / 2.0f - kMargin));
        // The angular offset times rr is a length along the arc, which keeps the spokes equally
        // thick from the corner out to 40 pixels.
        if (rr < 40) fan = lineCover((fract(ang / (kPi / 14)) - 0.5f) * rr * kPi / 14, 0.9f);
        Color c = mix(s.base, s.line, ring * 0.8f);
        return mix(c, s.accent, fan);
    };
}

Paint burstPaint(BackSpec s) {
    return [s](float x, float y) {
        float cx = x - CW / 2.0f, cy = y - CH / 2.0f;
        float ang = std::atan2(cy, cx), r = std::hypot(cx, cy);
        float ray = std::sin(ang * 16);
        float w = std::max(0.6f, r * 0.012f);
        // Scaling by r keeps the ray edges sharp further out, while close to the centre, where
        // rays are thinner than a pixel, the value tends to 0.5 and the two colours merge.
        float edge = clamp01(ray * r * 0.2f / w + 0.5f);
        Color c = mix(s.base, s.line, edge);
        float ring = lineCover((fract(r / 22) - 0.5f) * 22, 0.5f) * smooth(20, 60, r);
        return mix(c, s.accent, ring * 0.55f);
    };
}

Paint scalePaint(BackSpec s) {
    return [s](float x, float y) {
        const float p = 16;
        float row = std::floor(y / (p * 0.5f));
        float off = (int(row) % 2) * p * 0.5f;
        float gx = std::floor((x + off) / p) * p + p * 0.5f - off;
        float gy = row * p * 0.5f;
        // Scales hang down from each centre; the nearest one below wins.
        float best = 1e9f, bestR = 0;
        for (int k = 0; k < 3; ++k) {
            float yy = gy - k * p * 0.5f, xx = gx + ((k % 2) ? p * 0.5f : 0);
            for (float dxs : {-p, 0.0f, p}) {
                float d = std::hypot(x - (xx + dxs), y - yy);
                // Among the centres within 9.92 pixels, the one highest on the card is kept, so a
                // scale overlaps those in the rows beneath it.
                if (d < p * 0.62f && yy < best) {
                    best = yy;
                    bestR = d;
                }
            }
        }
        // Gaps between scales show the base colour. A pixel 8 to the side of a centre and 7 below
        // it is 10.6 away, out of reach.
        if (best > 1e8f) return s.base;
        float t = bestR / (p * 0.62f);
        Color c = mix(lighten(s.base, 0.10f), darken(s.base, 0.15f), t);
        return mix(c, s.line, lineCover(bestR - p * 0.62f + 1.2f, 0.7f));
    };
}

// Layers run from largest to smallest, each hiding the middle of the one before, so the order
// matters. The unit star has radius 0.5, so the rosette reaches r - 7. Discs of 0.50 r and 0.46 r
// leave a thin rim. Suit 0 makes suitShape return a five-pointed star, as used on the sunburst
// back.
void medallion(Canvas& cv, Color ring, Color fill, Color mark, int suit, float r) {
    float cx = CW / 2.0f, cy = CH / 2.0f;
    fillPath(cv, Path().addCircle(cx, cy, r + 4), ring);
    fillPath(cv, Path().addCircle(cx, cy, r), fill);
    strokePath(cv, Path().addCircle(cx, cy, r - 4), 1.0f, ring);
    Path rosette = starShape(12, 0.40f).transformed(Affine::place(cx, cy, (r - 7) * 2));
    fillPath(cv, rosette, ring);
    fillPath(cv, Path().addCircle(cx, cy, r * 0.50f), ring);
    fillPath(cv, Path().addCircle(cx, cy, r * 0.46f), fill);
    fillPath(cv, suitShape(suit).transformed(Affine::place(cx, cy, r * 0.62f)), mark);
}

// Floods the whole rectangle with the margin colour, square corners included, so callers must end
// with finishBack to round them. The field mask confines the pattern, so a paint need not know
// where the field ends.
Canvas backCanvas(BackSpec s, const Paint& paint) {
    Canvas cv(CW, CH);
    cv.fillAll([s](float, float) { return s.margin; });
    Mask field = fillMask(fieldPath(), CW, CH);
    cv.fill(field, paint);
    strokePath(cv, fieldPath(3), 1.0f, s.margin, 0.8f);
    return cv;
}

// Must come after any emblem, because the clip trims everything drawn so far. The stroke is 2 wide
// and centred 1 pixel in, so it fills the outermost 2 pixels; the radius is 1 smaller to stay
// parallel to the clipped corner.
void finishBack(Canvas& cv, Color border) {
    strokePath(cv, Path().addRoundRect(1, 1, CW - 2, CH - 2, kCardRadius - 1), 2.0f, border);
    cv.clipTo(fillMask(Path().addRoundRect(0, 0, CW, CH, kCardRadius), CW, CH));
}

// ---------------------------------------------------------------- tables

struct TableSpec {
    Color felt, rimA, rimB, trim;
    bool wood, stitch;
};

constexpr float kTcx = kSceneW / 2.0f, kTcy = kSceneH / 2.0f + 6;
// The table is a superellipse |x/a|^3 + |y/b|^3 = 1: rounder than a rectangle, fuller than an oval.
constexpr float kRimA = 612, kRimB = 318, kFeltA = 566, kFeltB = 276, kPow = 3;

// Gives 1 on the outline, less inside and more outside, growing in proportion along a ray from the
// centre. The cube is written out here, so it must agree with kPow, which only superEllipse reads.
float superR(float x, float y, float a, float b) {
    float u = std::fabs(x) / a, v = std::fabs(y) / b;
    return std::cbrt(u * u * u + v * v * v);
}

Path superEllipse(float cx, float cy, float a, float b) {
    std::vector<Vec> pts;
    const int n = 720;
    for (int i = 0; i < n; ++i) {
        // With the exponent 2/3, the cubes of |x/a| and |y/b| become the squares of cosine and
        // sine, which add up to 1. The absolute value avoids the NaN of a negative base, and
        // copysign restores the quadrant.
        float t = 2 * kPi * i / n, c = std::cos(t), s = std::sin(t);
        float x = a * std::copysign(std::pow(std::fabs(c), 2 / kPow), c);
        float y = b * std::copysign(std::pow(std::fabs(s), 2 / kPow), s);
        pts.push_back({cx + x, cy + y});
    }
    return Path().addPolygon(pts);
}

// Layers go on from the shadow up to the print on the felt. The ground around them is left
// unpainted, so a table can lie over a background.
Canvas tableCanvas(const TableSpec& s, uint32_t seed) {
    Canvas cv(kSceneW, kSceneH);
    Path outer = superEllipse(kTcx, kTcy, kRimA, kRimB);
    Path inner = superEllipse(kTcx, kTcy, kFeltA, kFeltB);
    Mask outerM = fillMask(outer, kSceneW, kSceneH);
    // Shadow on whatever lies under the table.
    cv.fill(shifted(blurMask(outerM, 9, kSceneW, kSceneH), 0, 12), Color{0, 0, 0, 1}, 0.55f);

    // The rail: cushioned leather or polished wood.
    // Only the ring is shaded; the trim drawn later hides the seam against the felt.
    Mask feltM = fillMask(inner, kSceneW, kSceneH);
    cv.fill(subtract(outerM, feltM), [s, seed](float x, float y) {
        float dx = x - kTcx, dy = y - kTcy;
        // Position across the rail: 0 at the felt, 1 at the outer edge.
        float rout = superR(dx, dy, kRimA, kRimB), rin = superR(dx, dy, kFeltA, kFeltB);
        // rin - 1 vanishes at the felt and 1 - rout at the outer edge, so t runs from 0 to 1
        // although the rail is 46 wide at the sides and 42 at the top. Halfway across on the
        // right, dx 589 gives 0.041 and 0.038, so t is about 0.52.
        float t = clamp01((rin - 1) / std::max(1e-4f, (rin - 1) + (1 - rout)));
        float light = std::sin(clamp01(t * 1.1f) * kPi);  // rounded cushion
        float top = clamp01(-dy / kRimB) * 0.25f;         // light from above
        Color c;
        if (s.wood) {
            // Grain runs along the rail: bands across it, wandering slowly along it.
            float ang = std::atan2(dy / kRimB, dx / kRimA);
            float wander = fbm(ang * 5, t * 1.5f, seed, 3);
            float bands = 0.5f + 0.5f * std::sin((t * 5 + wander * 3.5f) * kPi * 2);
            float fibre = fbm(ang * 260, t * 14, seed + 7, 2);
            c = mix(s.rimA, s.rimB, bands * 0.55f + fibre * 0.45f);
            float gloss = std::exp(-((t - 0.38f) / 0.10f) * ((t - 0.38f) / 0.10f));
            c = lighten(c, gloss * 0.22f + top * 0.25f);
            c = darken(c, (1 - light) * 0.30f);
        } else {
            float n = fbm(x / 3, y / 3, seed, 2) - 0.5f;
            c = mix(s.rimA, s.rimB, light * 0.75f + top);
            c = darken(c, n * 0.12f);
        }
        return c;
    });
    if (s.stitch) {
        Path mid = superEllipse(kTcx, kTcy, (kRimA + kFeltA) / 2 + 4, (kRimB + kFeltB) / 2 + 4);
        cv.fill(dashMask(mid, 1.6f, 7, 5, kSceneW, kSceneH), lighten(s.rimB, 0.25f), 0.7f);
    }
    // Trim between rail and felt.
    Path trimP = superEllipse(kTcx, kTcy, kFeltA + 5, kFeltB + 5);
    cv.fill(strokeMask(trimP, 5, kSceneW, kSceneH), s.trim);
    cv.fill(strokeMask(trimP, 1.2f, kSceneW, kSceneH), lighten(s.trim, 0.5f), 0.8f);

    // Felt: lit from the centre, a fine nap, and a shade under the rail.
    cv.fill(feltM, [s, seed](float x, float y) {
        float dx = x - kTcx, dy = y - kTcy;
        float r = superR(dx, dy, kFeltA, kFeltB);
        float nap = valueNoise(x / 1.6f, y / 1.6f, seed) - 0.5f;  // fine, but not pixel noise
        float cloud = fbm(x / 60, y / 60, seed + 17, 3) - 0.5f;
        // The centre is lightened by 0.16, fading to nothing at the rim, while the shade starts at
        // r 0.80. At r 0.9 the felt is lightened by 0.03, then darkened by 0.175.
        Color c = lighten(s.felt, (1 - r * r) * 0.16f);
        c = darken(c, smooth(0.80f, 1.0f, r) * 0.35f);
        return darken(c, nap * 0.07f + cloud * 0.08f);
    });
    // A printed line on the felt, and the suits at the centre.
    cv.fill(strokeMask(superEllipse(kTcx, kTcy, kFeltA - 58, kFeltB - 50), 2.0f, kSceneW, kSceneH),
            lighten(s.felt, 0.35f), 0.35f);
    for (int i = 0; i < 4; ++i) {
        // y grows down, so starting at -90 degrees puts clubs at the top, diamonds right, hearts
        // at the bottom and spades left. i + 1 skips 0, which is not one of the four suits.
        float a = -kPi / 2 + i * kPi / 2;
        float x = kTcx + std::cos(a) * 70, y = kTcy + std::sin(a) * 44;
        fillPath(cv, suitShape(i + 1).transformed(Affine::place(x, y, 30)), lighten(s.felt, 0.3f),
                 0.22f);
    }
    cv.fill(strokeMask(Path().addEllipse(kTcx, kTcy, 112, 76), 1.5f, kSceneW, kSceneH),
            lighten(s.felt, 0.35f), 0.25f);
    return cv;
}

}  // namespace

// An entry's position is the k that drawBack expects, so adding or moving one needs the same
// change in that switch. The last entry is drawn by the default case, as is an index out of range.
std::vector<Named> backList() {
    return {{"lattice", "Red lattice"},       {"stripes", "Blue stripes"},
            {"medallion", "Green medallion"}, {"deco", "Purple deco"},
            {"sunburst", "Black sunburst"},   {"scales", "Teal scales"}};
}

std::vector<Named> tableList() {
    return {{"green", "Green felt"},
            {"blue", "Blue felt"},
            {"red", "Red felt"},
            {"wood", "Wood rail"},
            {"lounge", "Lounge grey"}};
}

std::vector<Named> backgroundList() {
    return {{"teal", "Teal glow"},
            {"royal", "Royal suits"},
            {"burgundy", "Burgundy stars"},
            {"charcoal", "Charcoal hex"},
            {"emerald", "Emerald lights"}};
}

Canvas drawBack(int k) {
    Canvas cv(CW, CH);
    switch (k) {
        case 0: {
            BackSpec s{rgb(0xFFFFFF), rgb(0xA8112A), rgb(0xD8475B), rgb(0xFFF1F1)};
            cv = backCanvas(s, latticePaint(s));
            strokePath(cv, fieldPath(7), 1.2f, rgb(0xFFFFFF), 0.7f);
            finishBack(cv, rgb(0x9A9A9A));
            break;
        }
        case 1: {
            BackSpec s{rgb(0xFFFFFF), rgb(0x173A8A), rgb(0x2456BD), rgb(0xFFFFFF)};
            cv = backCanvas(s, stripePaint(s));
            float cx = CW / 2.0f, cy = CH / 2.0f;
            fillPath(cv, Path().addEllipse(cx, cy, 44, 62), rgb(0xFFFFFF));
            fillPath(cv, Path().addEllipse(cx, cy, 40, 58), rgb(0x173A8A));
            strokePath(cv, Path().addEllipse(cx, cy, 35, 53), 1.0f, rgb(0xFFFFFF), 0.8f);
            for (int i = 0; i < 4; ++i) {
                float a = -kPi / 2 + i * kPi / 2;
                float x = cx + std::cos(a) * 18, y = cy + std::sin(a) * 30;
                fillPath(cv, suitShape(i + 1).transformed(Affine::place(x, y, 20)), rgb(0xFFFFFF));
            }
            finishBack(cv, rgb(0x9A9A9A));
            break;
        }
        case 2: {
            BackSpec s{rgb(0xFFFFFF), rgb(0x165C37), rgb(0x4DAF78), rgb(0xE0B84C)};
            cv = backCanvas(s, dotPaint(s));
            medallion(cv, rgb(0xE0B84C), rgb(0x17603A), rgb(0xE0B84C), 4, 38);
            finishBack(cv, rgb(0x9A9A9A));
            break;
        }
        case 3: {
            BackSpec s{rgb(0xF4EBD8), rgb(0x3A1E5C), rgb(0x7E57C2), rgb(0xD9B44A)};
            cv = backCanvas(s, decoPaint(s));
            float cx = CW / 2.0f, cy = CH / 2.0f;
            Path dia =
                Path().addPolygon({{cx, cy - 46}, {cx + 32, cy}, {cx, cy + 46}, {cx - 32, cy}});
            fillPath(cv, dia, rgb(0xD9B44A));
            fillPath(
                cv, Path().addPolygon({{cx, cy - 40}, {cx + 27, cy}, {cx, cy + 40}, {cx - 27, cy}}),
                rgb(0x3A1E5C));
            fillPath(cv, starShape(4, 0.2f).transformed(Affine::place(cx, cy, 40)), rgb(0xD9B44A));
            finishBack(cv, rgb(0x8B7B5A));
            break;
        }
        case 4: {
            BackSpec s{rgb(0x111216), rgb(0x1B1C22), rgb(0x26272F), rgb(0xD4AF37)};
            cv = backCanvas(s, burstPaint(s));
            strokePath(cv, fieldPath(), 1.4f, rgb(0xD4AF37));
            medallion(cv, rgb(0xD4AF37), rgb(0x111216), rgb(0xD4AF37), 0, 30);
            finishBack(cv, rgb(0x4A4A50));
            break;
        }
        default: {
            BackSpec s{rgb(0xFFFFFF), rgb(0x0E6A70), rgb(0xBFE8E4), rgb(0xFFFFFF)};
            cv = backCanvas(s, scalePaint(s));
            float cx = CW / 2.0f, cy = CH / 2.0f;
            fillPath(cv, Path().addRoundRect(cx - 30, cy - 30, 60, 60, 14), rgb(0xFFFFFF));
            fillPath(cv, Path().addRoundRect(cx - 26, cy - 26, 52, 52, 11), rgb(0x0E6A70));
            fillPath(cv, suitShape(kHearts).transformed(Affine::place(cx, cy, 30)), rgb(0xFFFFFF));
            finishBack(cv, rgb(0x9A9A9A));
            break;
        }
    }
    return cv;
}

Canvas drawTable(int k) {
    switch (k) {
        case 0:
            return tableCanvas(
                {rgb(0x1E7A3E), rgb(0x141414), rgb(0x3A3A3A), rgb(0xC9A544), false, true}, 11);
        case 1:
            return tableCanvas(
                {rgb(0x1C4FA0), rgb(0x0E1118), rgb(0x2C3447), rgb(0xBFC7D2), false, true}, 12);
        case 2:
            return tableCanvas(
                {rgb(0x9C1C28), rgb(0x1E120C), rgb(0x4A2E20), rgb(0xD8B24A), false, true}, 13);
        case 3:
            return tableCanvas(
                {rgb(0x1A6B55), rgb(0x5A2A12), rgb(0x8E4A22), rgb(0xC9A544), true, false}, 14);
        default:
            return tableCanvas(
                {rgb(0x34393D), rgb(0x6E4424), rgb(0xA9743F), rgb(0xD0D4D8), false, true}, 15);
    }
}

Canvas drawBackground(int k) {
    Canvas cv(kSceneW, kSceneH);
    const float cx = kSceneW / 2.0f, cy = kSceneH / 2.0f;
    // Dividing by half the width and height makes the glow an ellipse. A corner lies at the square
    // root of 2, brought to about 1 by 1.414; the middle of an edge lies at 0.71, where the eased
    // mix is already 0.79. The inner function copies the colours, which are gone once radial
    // returns.
    auto radial = [cx, cy](Color in, Color out) {
        return [=](float x, float y) {
            float r = std::hypot((x - cx) / cx, (y - cy) / cy) / 1.414f;
            return mix(in, out, smooth(0.0f, 1.0f, r));
        };
    };
    switch (k) {
        case 0: {
            cv.fillAll(radial(rgb(0x1F6A70), rgb(0x0A262B)));
            Paint lattice = [](float x, float y) {
                float d1 = stripeDist(x, y, kPi / 4, 48), d2 = stripeDist(x, y, -kPi / 4, 48);
                float a = std::max(lineCover(d1, 0.8f), lineCover(d2, 0.8f));
                return Color{1, 1, 1, a};
            };
            // The pattern is in the paint's alpha, so the mask covers everything and 0.05 fades
            // all the lines alike.
            cv.fill(full(kSceneW, kSceneH), lattice, 0.05f);
            break;
        }
        case 1: {
            cv.fillAll(radial(rgb(0x24408A), rgb(0x0C1433)));
            Path suits;
            for (int row = 0; row < 11; ++row)
                for (int col = 0; col < 18; ++col) {
                    float x = col * 76 + (row % 2) * 38 + 10, y = row * 70 + 10;
                    // Rotating and scaling before moving turns each suit about its own centre. The
                    // tilt takes one of five steps from -0.24 to 0.24 radians: row 1, column 2 is
                    // a spade tilted by 0.12 at x 200, y 80.
                    suits.append(suitShape((row + col) % 4 + 1),
                                 Affine::rotate(((row * 7 + col * 3) % 5 - 2) * 0.12f)
                                     .then(Affine::scale(26))
                                     .then(Affine::translate(x, y)));
                }
            fillPath(cv, suits, rgb(0xFFFFFF), 0.045f);
            break;
        }
        case 2: {
            cv.fillAll(radial(rgb(0x6A1A2C), rgb(0x240610)));
            Path damask;
            const float p = 64;
            for (int row = -1; row <= 12; ++row)
                for (int col = -1; col <= 21; ++col) {
                    float x = col * p + (row % 2 ? p / 2 : 0), y = row * p * 0.6f;
                    damask.append(starShape(4, 0.28f),
                                  Affine::scale(34).then(Affine::translate(x, y)));
                }
            Mask dm = strokeMask(damask, 1.4f, kSceneW, kSceneH);
            cv.fill(dm, rgb(0xF3C6CF), 0.07f);
            break;
        }
        case 3: {
            cv.fillAll(radial(rgb(0x343941), rgb(0x121418)));
            Path hex;
            const float r = 34, w = std::sqrt(3.0f) * r;
            for (int row = -1; row <= 15; ++row)
                for (int col = -1; col <= 24; ++col) {
                    // Hexagons with a corner up are w wide, and rows 1.5 r apart with a half-width
                    // shift make them share sides. In row -1, row % 2 is -1, which still counts as
                    // true, so the shift alternates correctly above the top edge.
                    float x = col * w + (row % 2 ? w / 2 : 0), y = row * r * 1.5f;
                    std::vector<Vec> pts;
                    for (int i = 0; i < 6; ++i) {
                        float a = kPi / 6 + i * kPi / 3;
                        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
                    }
                    hex.addPolygon(pts);
                }
            cv.fill(strokeMask(hex, 1.2f, kSceneW, kSceneH), rgb(0xFFFFFF), 0.05f);
            break;
        }
        default: {
            cv.fillAll(radial(rgb(0x14603A), rgb(0x05231A)));
            for (int i = 0; i < 46; ++i) {
                // The second argument differs for x, y, radius and opacity, so one light's four
                // values are drawn separately. Lights are blended one by one, so overlaps grow
                // brighter.
                float x = hashNoise(i, 1, 5) * kSceneW, y = hashNoise(i, 2, 5) * kSceneH;
                float r = 14 + hashNoise(i, 3, 5) * 60;
                Mask m = fillMask(Path().addCircle(x, y, r), kSceneW, kSceneH);
                cv.fill(blurMask(m, 3, kSceneW, kSceneH), rgb(0xC8F7C5),
                        0.03f + 0.06f * hashNoise(i, 4, 5));
            }
            break;
        }
    }
    return cv;
}

Canvas drawJokerBadge(Fonts& fonts) {
    const int S = kBadgeSize;
    Canvas cv(S, S);
    float c = S / 2.0f;
    // Soft shadow so the badge lifts off any card face.
    Mask disc = fillMask(Path().addCircle(c, c + 1.5f, 27), S, S);
    cv.fill(blurMask(disc, 2, S, S), Color{0, 0, 0, 1}, 0.45f);
    Path burst = starShape(16, 0.42f).transformed(Affine::place(c, c, 62));
    fillPath(cv, burst, [c](float x, float y) {
        return mix(rgb(0xFFE082), rgb(0xE09A00), clamp01((y - c + 24) / 48));
    });
    fillPath(cv, Path().addCircle(c, c, 24), rgb(0x7A0E12));
    fillPath(cv, Path().addCircle(c, c, 22), [c](float x, float y) {
        // The gradient starts 6 left of and 8 above the centre, as if lit from the upper left. The
        // disc's own centre is 10 away, a third of the way to the dark red.
        float r = std::hypot(x - c + 6, y - c + 8) / 30;
        return mix(rgb(0xEF3B3B), rgb(0xA3111A), clamp01(r));
    });
    cv.fill(textMaskCentred(*fonts.sans, "J", 28, c - 1, c - 14, S, S), rgb(0xFFFFFF));
    fillPath(cv, starShape(5, 0.4f).transformed(Affine::place(c + 11, c - 9, 9)), rgb(0xFFE082));
    return cv;
}

}  // namespace art
