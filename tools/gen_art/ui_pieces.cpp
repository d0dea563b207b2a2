/*
 * Draws the buttons, icons, markers, panels and other table pictures from vector paths, without
 * image files. drawUiPiece picks the routine for a piece; the routine makes a canvas of that
 * piece's size and paints it from back to front, usually shadow, body, highlights and then
 * outline. Small helpers for gradients, shadows, gloss and plates are shared by those routines,
 * which keeps the pieces alike in style. No canvas or other changing state is kept between calls,
 * so different pieces can be drawn at the same time. uiPieceUse is the companion that describes a
 * piece in words for the manifest.
 */
#include "ui_pieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "shapes.h"

namespace art {

namespace {

using rummy::UiPiece;

constexpr float kPi = 3.14159265358979f;
const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

// Returns a paint that copies its colours and limits, so it can be used after this call has ended.
// Above y0 it gives the top colour and below y1 the bottom one. The limits must differ, since
// their distance is the divisor.
Paint vgrad(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) {
        return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f));
    };
}
// Two gradients joined at the middle colour: a quarter of the way down is halfway between top and
// mid, and three quarters down is halfway between mid and bottom.
Paint vgrad3(Color top, Color mid, Color bottom, float y0, float y1) {
    return [=](float, float y) {
        float t = std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
        return t < 0.5f ? mix(top, mid, t * 2) : mix(mid, bottom, t * 2 - 1);
    };
}

// Gold as a metal: pale at the top, deep at the bottom.
Paint goldPaint(float y0, float y1) {
    return vgrad3(rgb(0xFFEDB0), rgb(0xF0BE4A), rgb(0xA86F1C), y0, y1);
}

// a ∪ b over a's rectangle: pass the larger one first.
Mask unite(const Mask& a, const Mask& b) {
    // Masks carry their own rectangle, so a cell of a is turned into canvas coordinates before b
    // is read there. Whatever b has outside a's rectangle is lost. The larger coverage is taken,
    // not the sum, so overlapping edges do not go above full coverage.
    Mask m = a;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.cell(x, y) = std::max(m.cell(x, y), b.at(x + m.x0, y + m.y0));
    return m;
}

// Has to be called before the shape itself is painted, or the shadow would lie on top of it. The
// drop is cut to whole pixels, so a dy of 2.5 acts as 2.
void shadow(Canvas& cv, const Path& p, int blur, float dy, float opacity) {
    Mask m = shifted(fillMask(p, cv.width(), cv.height()), 0, int(dy));
    cv.fill(blurMask(m, blur, cv.width(), cv.height()), kBlack, opacity);
}

// The path stays open, which suits strokes: the last point is not joined to the first. An empty
// list gives an empty path.
Path polyline(const std::vector<Vec>& pts) {
    Path p;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            p.moveTo(pts[i].x, pts[i].y);
        else
            p.lineTo(pts[i].x, pts[i].y);
    }
    return p;
}

// Angles are in radians and y grows downwards, so a rising angle turns clockwise on screen: 0
// points right and -pi/2 points up. The curve is made of n straight pieces and therefore n + 1
// points.
Path arc(float cx, float cy, float r, float a0, float a1, int n = 48) {
    std::vector<Vec> pts;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * i / n;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polyline(pts);
}

// The white top half of a glossy shape, fading downwards.
void gloss(Canvas& cv, const Path& p, float y0, float y1, float strength) {
    // The white is strongest at y0 and falls to 0.04 at y1, so a trace of it remains at the foot.
    // With strength 0.42 the middle gets 0.21 + 0.02 = 0.23.
    cv.fill(fillMask(p, cv.width(), cv.height()), [=](float, float y) {
        float t = std::clamp((y - y0) / (y1 - y0), 0.f, 1.f);
        return Color{1, 1, 1, strength * (1 - t) + 0.04f * t};
    });
}

// ---------------------------------------------------------------- buttons

struct ButtonColours {
    // light and mid are the top and bottom of the face, lip is the side showing beneath it, and
    // gloss is the strength of the highlight at its upper edge.
    uint32_t light, mid, lip;
    float gloss;
};

ButtonColours buttonColours(UiPiece p) {
    switch (p) {
        case UiPiece::ButtonGreen:
            return {0x8EE86E, 0x33A949, 0x1B6A2B, 0.42f};
        case UiPiece::ButtonGold:
            return {0xFFE07A, 0xF39C1E, 0x9E5608, 0.45f};
        case UiPiece::ButtonBlue:
            return {0x82C8FF, 0x2C7BDE, 0x164487, 0.42f};
        case UiPiece::ButtonRed:
            return {0xFF8E84, 0xDF343E, 0x82121D, 0.40f};
        // The disabled grey button lands here. Its gloss is less than half that of the others,
        // which makes it look flat beside them.
        default:
            return {0xC4CACD, 0x8A9398, 0x565D61, 0.18f};
    }
}

// A rounded button with a lip under it: the body's colour only changes from top to bottom, so
// the middle columns are all alike.
void button(Canvas& cv, float x, float y, float w, float bodyH, float lipH, ButtonColours c) {
    // One less than half the height, so the ends are very nearly half circles: a body of 86 gets a
    // radius of 42.
    float r = bodyH / 2 - 1;
    shadow(cv, Path().addRoundRect(x + 2, y + 6, w - 4, bodyH + lipH, r), 4, 2, 0.40f);
    // The lip is the same shape as the body, moved down. The body then covers it except for the
    // lowest lipH pixels, which gives the button its thickness.
    Path lip = Path().addRoundRect(x, y + lipH, w, bodyH, r);
    Path body = Path().addRoundRect(x, y, w, bodyH, r);
    fillPath(
        cv, lip,
        vgrad(darken(rgb(c.lip), 0.05f), darken(rgb(c.lip), 0.3f), y + lipH, y + lipH + bodyH));
    // The gradient ends at nine tenths of the height, so the foot of the face has one even colour.
    fillPath(cv, body, vgrad(rgb(c.light), rgb(c.mid), y, y + bodyH * 0.9f));
    // A darker band at the foot of the face, where it turns down into the lip.
    Mask bm = fillMask(body, cv.width(), cv.height());
    // Taking away a copy moved up by 5 leaves just the lowest 5 pixels, following the curve of the
    // ends.
    cv.fill(subtract(bm, shifted(bm, 0, -5)), darken(rgb(c.mid), 0.18f), 0.8f);
    gloss(cv, Path().addRoundRect(x + r * 0.35f, y + 5, w - r * 0.7f, bodyH * 0.42f, bodyH * 0.2f),
          y + 5, y + 5 + bodyH * 0.42f, c.gloss);
    // The outline runs round body and lip together, so the two read as one solid button.
    strokePath(cv, Path().addRoundRect(x + 1, y + 1, w - 2, bodyH + lipH - 2, r), 2.2f,
               darken(rgb(c.lip), 0.45f), 0.55f);
}

Canvas drawButton(UiPiece p) {
    Canvas cv(rummy::kButtonWidth, rummy::kButtonHeight);
    // Body and lip take 4 + 86 + 9 = 99 of the 110 pixels of height, which leaves the rest below
    // for the shadow.
    button(cv, 6, 4, rummy::kButtonWidth - 12, 86, 9, buttonColours(p));
    return cv;
}

// ---------------------------------------------------------------- icon buttons

constexpr float kIconC = rummy::kIconButtonSize / 2.0f;
// The face sits 3 pixels above the middle to make room for the rim below it. With a size of 112
// the face spans 3 to 103, and the rim, drawn 5 lower, ends at 108.
constexpr float kIconCy = kIconC - 3;
constexpr float kGlyph = 52;  // the glyph's unit box, in pixels

// Turns a position in the glyph's unit box, with (0, 0) at the centre of the face and y downwards,
// into canvas pixels: (0.5, 0) lies 26 pixels right of the centre.
Vec g(float ux, float uy) {
    return {kIconC + ux * kGlyph, kIconCy + uy * kGlyph};
}
// Makes a closed outline for filling; gLine below takes the same kind of points but leaves the
// path open for stroking.
Path gPoly(std::initializer_list<Vec> unit) {
    std::vector<Vec> pts;
    for (Vec u : unit) pts.push_back(g(u.x, u.y));
    return Path().addPolygon(pts);
}
Path gLine(std::initializer_list<Vec> unit) {
    std::vector<Vec> pts;
    for (Vec u : unit) pts.push_back(g(u.x, u.y));
    return polyline(pts);
}

// A glyph may use one part or both. The part left empty gives an empty mask, which drawIconButton
// skips.
struct Glyph {
    Path fill;    // filled parts
    Path stroke;  // stroked parts, kGlyph * 0.13 wide
};

// dx moves the shape sideways in glyph units. Its right edge is at 0.04 + dx, so a negative dx
// makes room on the right for the waves or the cross.
Path speaker(float dx) {
    return gPoly({{-0.40f + dx, -0.13f},
                  {-0.20f + dx, -0.13f},
                  {0.04f + dx, -0.36f},
                  {0.04f + dx, 0.36f},
                  {-0.20f + dx, 0.13f},
                  {-0.40f + dx, 0.13f}});
}

Glyph glyphFor(UiPiece p) {
    Glyph gl;
    switch (p) {
        case UiPiece::IconSoundOn:
            gl.fill = speaker(-0.04f);
            // Two arcs about one centre, each opening 0.85 radians, about 49 degrees, above and
            // below the horizontal, for the sound waves.
            gl.stroke.append(arc(g(0.02f, 0).x, kIconCy, 0.20f * kGlyph, -0.85f, 0.85f));
            gl.stroke.append(arc(g(0.02f, 0).x, kIconCy, 0.38f * kGlyph, -0.85f, 0.85f));
            break;
        case UiPiece::IconSoundOff:
            gl.fill = speaker(-0.08f);
            gl.stroke.append(gLine({{0.14f, -0.14f}, {0.42f, 0.14f}}));
            gl.stroke.append(gLine({{0.42f, -0.14f}, {0.14f, 0.14f}}));
            break;
        case UiPiece::IconSettings: {
            std::vector<Vec> pts;
            const int teeth = 8;
            // One tooth with its gap takes an eighth of a turn, 45 degrees. The offsets below are
            // fractions of this step, so they keep their proportions if the number of teeth
            // changes.
            const float period = 2 * kPi / teeth;
            for (int i = 0; i < teeth; ++i) {
                float t = period * i;
                // Five points make a tooth: up from the root radius 0.33 to the tip at 0.48, along
                // the tip, down again, and one more root point halfway to the next tooth. That
                // last point keeps the bottom of the gap close to a circle instead of one long
                // straight cut.
                for (auto [da, r] : {std::pair{-0.30f, 0.33f},
                                     {-0.16f, 0.48f},
                                     {0.16f, 0.48f},
                                     {0.30f, 0.33f},
                                     {0.5f, 0.33f}}) {
                    float a = t + da * period;
                    pts.push_back(g(r * std::cos(a), r * std::sin(a)));
                }
            }
            gl.fill.addPolygon(pts);
            gl.fill.addCircle(kIconC, kIconCy, 0.15f * kGlyph, false);
            break;
        }
        case UiPiece::IconBack:
            gl.stroke.append(gLine({{0.34f, 0}, {-0.28f, 0}}));
            // The tip of the arrow head lies slightly beyond the end of the shaft, so the shaft
            // does not stick out through the point.
            gl.stroke.append(gLine({{0.0f, -0.29f}, {-0.30f, 0}, {0.0f, 0.29f}}));
            break;
        case UiPiece::IconPlus:
            gl.stroke.append(gLine({{-0.30f, 0}, {0.30f, 0}}));
            gl.stroke.append(gLine({{0, -0.30f}, {0, 0.30f}}));
            break;
        case UiPiece::IconMinus:
            gl.stroke.append(gLine({{-0.30f, 0}, {0.30f, 0}}));
            break;
        case UiPiece::IconExit:
            // A power sign: an open ring with a bar through its gap.
        {
            // The ring as one band (outer edge one way, inner edge back), so it fills smoothly.
            std::vector<Vec> band;
            // The ring starts 0.7 radians past the top and ends 0.7 before it, which leaves a gap
            // of 1.4 radians, about 80 degrees, for the bar.
            const float a0 = -kPi / 2 + 0.7f, a1 = -kPi / 2 + 2 * kPi - 0.7f;
            const float ro = 0.40f * kGlyph, ri = 0.27f * kGlyph;
            constexpr int n = 96;
            for (int i = 0; i <= n; ++i) {
                const float a = a0 + (a1 - a0) * i / n;
                band.push_back({kIconC + ro * std::cos(a), kIconCy + ro * std::sin(a)});
            }
            // The inner edge runs backwards so that the outline does not cross itself; the two
            // short ends are closed by straight cuts.
            for (int i = n; i >= 0; --i) {
                const float a = a0 + (a1 - a0) * i / n;
                band.push_back({kIconC + ri * std::cos(a), kIconCy + ri * std::sin(a)});
            }
            gl.fill.addPolygon(band);
            gl.stroke.append(gLine({{0, -0.46f}, {0, -0.06f}}));
        }
            break;
        case UiPiece::IconStar:
            gl.fill = starShape(5, 0.25f).transformed(Affine::place(kIconC, kIconCy + 2, 0.86f * kGlyph));
            break;
        case UiPiece::IconInfo:
            // The letter is built from a dot and a rounded bar, so this icon needs no font.
            gl.fill.addCircle(kIconC, g(0, -0.28f).y, 0.09f * kGlyph);
            gl.fill.addRoundRect(g(-0.075f, 0).x, g(0, -0.10f).y, 0.15f * kGlyph, 0.45f * kGlyph,
                                 0.05f * kGlyph);
            break;
        // drawUiPiece sends nothing but icon values here and the others have their own case, so
        // what reaches this one is IconClose.
        default:  // close
            gl.stroke.append(gLine({{-0.25f, -0.25f}, {0.25f, 0.25f}}));
            gl.stroke.append(gLine({{0.25f, -0.25f}, {-0.25f, 0.25f}}));
            break;
    }
    return gl;
}

// Stacks discs: a shadow, a dark gold disc 5 pixels lower that shows as the rim, a gold disc, and
// a green face 6 pixels smaller so that a gold edge remains. The glyph goes on last.
Canvas drawIconButton(UiPiece p) {
    const int S = rummy::kIconButtonSize;
    Canvas cv(S, S);
    const float r = 50, cx = kIconC, cy = kIconCy;
    shadow(cv, Path().addCircle(cx, cy + 5, r), 3, 2, 0.45f);
    fillPath(cv, Path().addCircle(cx, cy + 5, r), vgrad(rgb(0x9A6518), rgb(0x5E3A0C), cy, cy + r));
    fillPath(cv, Path().addCircle(cx, cy, r), goldPaint(cy - r, cy + r));
    // The light is centred 18 pixels above the middle and fades over 75. At the lower edge of the
    // face, 44 below the middle, the distance is 62, so the colour is about 83 per cent of the way
    // to the dark green.
    fillPath(cv, Path().addCircle(cx, cy, r - 6), [=](float x, float y) {
        float d = std::hypot(x - cx, y - (cy - 18)) / (r * 1.5f);
        return mix(rgb(0x2C9486), rgb(0x0C3F3A), std::clamp(d, 0.f, 1.f));
    });
    strokePath(cv, Path().addCircle(cx, cy, r - 6), 1.6f, rgb(0x6B4410), 0.8f);
    gloss(cv, Path().addEllipse(cx, cy - 24, 30, 15), cy - 39, cy - 9, 0.30f);

    Glyph gl = glyphFor(p);
    Mask m = fillMask(gl.fill, S, S);
    Mask sm = strokeMask(gl.stroke, 0.13f * kGlyph, S, S);
    // Both shadows are painted before either part of the glyph, otherwise the shadow of the
    // stroked part could darken the filled one.
    for (const Mask* k : {&m, &sm}) {
        if (k->empty()) continue;
        cv.fill(blurMask(shifted(*k, 0, 3), 1, S, S), rgb(0x031A18), 0.6f);
    }
    // The gradient spans half the glyph box above and below the centre, so filled and stroked
    // parts are shaded alike at the same height.
    for (const Mask* k : {&m, &sm})
        if (!k->empty()) cv.fill(*k, vgrad(kWhite, rgb(0xE4F2EF), cy - 26, cy + 26));
    return cv;
}

// ---------------------------------------------------------------- seats and markers

void sparkle(Canvas& cv, float x, float y, float size, Color glowC) {
    // The coloured glow goes first and the white star over it, so the star itself stays pure
    // white.
    Path s = starShape(4, 0.16f).transformed(Affine::place(x, y, size));
    glow(cv, fillMask(s, cv.width(), cv.height()), 3, glowC, 0.9f);
    fillPath(cv, s, kWhite);
}

// The radius is chosen for a 256 pixel avatar at the same scale: the 8 pixel ring covers radii 135
// to 143, just outside the avatar's 128.
Canvas drawTurnMarker() {
    const int S = rummy::kTurnMarkerSize;
    const float c = S / 2.0f, r = 139;
    Canvas cv(S, S);
    Path ring = Path().addCircle(c, c, r);
    // A wide soft glow and then a tighter, brighter one make the light fall off from the ring; the
    // solid ring and its white core cover their middle.
    glow(cv, strokeMask(ring, 16, S, S), 9, rgb(0xFFC21A), 1.0f);
    glow(cv, strokeMask(ring, 10, S, S), 3, rgb(0xFFE680), 0.9f);
    cv.fill(strokeMask(ring, 8, S, S), vgrad(rgb(0xFFF4C2), rgb(0xF5B021), c - r, c + r));
    cv.fill(strokeMask(ring, 2.4f, S, S), kWhite, 0.85f);
    // The sparkles sit on the ring itself, placed by angle: upper left, lower right and upper
    // right, each smaller than the one before.
    sparkle(cv, c + r * std::cos(-2.2f), c + r * std::sin(-2.2f), 34, rgb(0xFFD54A));
    sparkle(cv, c + r * std::cos(0.75f), c + r * std::sin(0.75f), 26, rgb(0xFFD54A));
    sparkle(cv, c + r * std::cos(-0.55f), c + r * std::sin(-0.55f), 16, rgb(0xFFD54A));
    return cv;
}

// A dark translucent plate with a fine gold edge.
void darkPlate(Canvas& cv, float x, float y, float w, float h, float r, float alpha) {
    Path p = Path().addRoundRect(x, y, w, h, r);
    fillPath(cv, p,
             vgrad(withAlpha(rgb(0x0D3532), alpha), withAlpha(rgb(0x041716), alpha), y, y + h));
    // The inner shape less a copy moved down by 2 leaves a thin line along the upper edge, which
    // catches the light.
    Mask inner =
        fillMask(Path().addRoundRect(x + 3, y + 3, w - 6, h - 6, r - 3), cv.width(), cv.height());
    cv.fill(subtract(inner, shifted(inner, 0, 2)), kWhite, 0.10f);
    // Inset by half the stroke width, so the outer side of the gold line falls on the edge of the
    // plate and not beyond it.
    strokePath(cv, Path().addRoundRect(x + 1.2f, y + 1.2f, w - 2.4f, h - 2.4f, r - 1), 2.4f,
               rgb(0xE5B551), 0.8f);
}

Canvas drawSeatPlate() {
    Canvas cv(rummy::kSeatPlateWidth, rummy::kSeatPlateHeight);
    darkPlate(cv, 2, 2, rummy::kSeatPlateWidth - 4, rummy::kSeatPlateHeight - 4, 24, 0.82f);
    return cv;
}

// Made to lie over a 256 pixel avatar with the same centre: the gold band covers radii 132 to 148,
// clear of the picture's edge. The crown reaches down to y 104 while the avatar's top is at 64, so
// it overlaps and has to be drawn after the avatar.
Canvas drawWinnerRing() {
    const int S = rummy::kWinnerRingSize;
    const float c = S / 2.0f, r = 140;
    Canvas cv(S, S);
    Path ring = Path().addCircle(c, c, r);
    glow(cv, strokeMask(ring, 22, S, S), 8, rgb(0xFFCF3A), 0.75f);
    cv.fill(strokeMask(ring, 16, S, S), goldPaint(c - r, c + r));
    // Two thin brown lines, 8 pixels either side of the middle of the 16 pixel band, mark its
    // inner and outer edge.
    cv.fill(strokeMask(Path().addCircle(c, c, r - 8), 1.5f, S, S), rgb(0x7A4E12), 0.8f);
    cv.fill(strokeMask(Path().addCircle(c, c, r + 8), 1.5f, S, S), rgb(0x7A4E12), 0.8f);
    // A highlight from the left, over the upper left and just past the top, since y grows
    // downwards and 1.5 pi is straight up.
    cv.fill(strokeMask(arc(c, c, r - 2, kPi * 1.1f, kPi * 1.6f), 2.5f, S, S), kWhite, 0.7f);
    // The crown sits on top of the ring: three points with balls, a band with gems.
    Path crown = Path().addPolygon({{c - 58, 92},
                                    {c - 70, 30},
                                    {c - 32, 60},
                                    {c, 16},
                                    {c + 32, 60},
                                    {c + 70, 30},
                                    {c + 58, 92}});
    Path balls = Path().addCircle(c - 70, 28, 8).addCircle(c, 14, 9).addCircle(c + 70, 28, 8);
    Path band = Path().addRoundRect(c - 62, 80, 124, 24, 7);
    // The parts are joined for the glow and the shadow so that the crown casts one of each. Done
    // part by part, the shadow of the band would fall on the points.
    Path all = crown;
    all.append(balls).append(band);
    glow(cv, fillMask(all, S, S), 10, rgb(0xFFD54A), 0.8f);
    shadow(cv, all, 2, 3, 0.45f);
    fillPath(cv, crown, goldPaint(10, 100));
    fillPath(cv, balls, goldPaint(4, 40));
    fillPath(cv, band, vgrad(rgb(0xFFE58A), rgb(0xC4861F), 80, 104));
    for (const Path* e : {&crown, &balls, &band}) strokePath(cv, *e, 2.2f, rgb(0x7A4E12), 0.9f);
    Path shine;
    shine.moveTo(c - 60, 40).lineTo(c - 36, 68);
    strokePath(cv, shine, 3, kWhite, 0.5f);
    fillPath(cv, Path().addPolygon({{c, 42}, {c + 10, 56}, {c, 70}, {c - 10, 56}}), rgb(0xE02A3A));
    // Three gems 38 apart on the middle line of the band, which runs from 80 to 104, green between
    // two blue. The small white dot up and to the left of each is its reflection.
    for (int i = 0; i < 3; ++i) {
        float x = c + (i - 1) * 38, y = 92;
        Color gem = i == 1 ? rgb(0x2FB457) : rgb(0x2A7BE0);
        fillPath(cv, Path().addCircle(x, y, 6.5f), gem);
        fillPath(cv, Path().addCircle(x - 2, y - 2, 2.2f), kWhite, 0.8f);
    }
    sparkle(cv, c - 96, 60, 26, rgb(0xFFD54A));
    sparkle(cv, c + 98, 70, 20, rgb(0xFFD54A));
    return cv;
}

// ---------------------------------------------------------------- the hand

// The "not yet" mark: the same ring with three dots where the tick would be, so a waiting
// indicator never reads as done whatever its colour.
void waitingCircle(Canvas& cv, Color ring, Color dots, Color disc, float discAlpha) {
    const int S = rummy::kSequenceIconSize;
    const float c = S / 2.0f, r = 26;
    // The shadow goes under the ring even when there is no disc, so the white version still has a
    // dark edge against a light ground.
    shadow(cv, Path().addCircle(c, c, r + 2), 2, 2, 0.35f);
    // An alpha of 0 leaves the disc out, and the middle then shows whatever the picture is laid
    // over.
    if (discAlpha > 0) fillPath(cv, Path().addCircle(c, c, r), disc, discAlpha);
    strokePath(cv, Path().addCircle(c, c, r), 4.5f, ring);
    for (int i = -1; i <= 1; ++i) fillPath(cv, Path().addCircle(c + i * 11.f, c, 4.2f), dots);
}

// Done and pending carry their own colours. The third, the glyph, is drawn in white with no disc,
// so that a tint alone decides its colour.
Canvas drawSequence(UiPiece p) {
    const int S = rummy::kSequenceIconSize;
    Canvas cv(S, S);
    if (p == UiPiece::SequenceDone) {
        const float c = S / 2.0f;
        shadow(cv, Path().addCircle(c, c, 28), 2, 2, 0.35f);
        fillPath(cv, Path().addCircle(c, c, 27),
                 vgrad(rgb(0x7DE88A), rgb(0x1E8E36), c - 27, c + 27));
        gloss(cv, Path().addEllipse(c, c - 14, 17, 9), c - 23, c - 5, 0.35f);
        strokePath(cv, Path().addCircle(c, c, 26), 3.5f, kWhite);
        // The three points of the tick: start at the left, corner at the lowest point, and the
        // long arm up to the right.
        strokePath(cv, polyline({{c - 12, c + 1}, {c - 3, c + 10}, {c + 13, c - 8}}), 6.5f, kWhite);
    } else if (p == UiPiece::SequencePending) {
        waitingCircle(cv, rgb(0xFFD23F), rgb(0xFFD23F), rgb(0x062220), 0.6f);
    } else {
        waitingCircle(cv, kWhite, kWhite, kWhite, 0);
    }
    return cv;
}

// Kept to white and light grey because a tint multiplies: white becomes the tint, grey a darker
// shade of it, and the black shadow stays black.
Canvas drawGroupStripe() {
    const int W = rummy::kGroupStripeWidth, H = rummy::kGroupStripeHeight;
    Canvas cv(W, H);
    shadow(cv, Path().addRoundRect(2, 3, W - 4, 11, 5.5f), 1, 1, 0.35f);
    Path bar = Path().addRoundRect(1, 2, W - 2, 11, 5.5f);
    fillPath(cv, bar, vgrad(kWhite, rgb(0xD6D6D6), 2, 13));
    cv.fill(fillMask(Path().addRoundRect(6, 3.5f, W - 12, 3, 1.5f), W, H), kWhite, 0.9f);
    return cv;
}

// The text flag adds the lettering and changes nothing else, so the blank pill can take a
// translated label in the same place.
Canvas drawAddHere(bool text, Fonts& fonts) {
    const int W = rummy::kAddHereWidth, H = rummy::kAddHereHeight;
    Canvas cv(W, H);
    button(cv, 4, 4, W - 8, 56, 7, {0xFFE58A, 0xF2A92C, 0x9E5608, 0.45f});
    const float cx = 34, cy = 32;
    fillPath(cv, Path().addCircle(cx, cy + 1.5f, 19), darken(rgb(0x9E5608), 0.1f), 0.5f);
    fillPath(cv, Path().addCircle(cx, cy, 19), kWhite);
    Path plus;
    // Two separate strokes in one path: the second moveTo lifts the pen between the bar across and
    // the bar down.
    plus.moveTo(cx - 9, cy).lineTo(cx + 9, cy).moveTo(cx, cy - 9).lineTo(cx, cy + 9);
    strokePath(cv, plus, 5.5f, rgb(0xD9801A));
    if (text) {
        // Lettering up to 130 wide centred on 133 runs from 68 to 198, clear of the white disc
        // that ends at 53. Capitals of 19 start 9.5 above cy, level with the plus.
        Mask t = textMaskCentred(*fonts.sansCond, "ADD HERE", 19, 133, cy - 9.5f, W, H, 130);
        // A pale copy one pixel lower, painted first, makes the brown letters look pressed into
        // the pill.
        cv.fill(shifted(t, 0, 1), kWhite, 0.45f);
        cv.fill(t, rgb(0x5A2E00));
    }
    return cv;
}

// ---------------------------------------------------------------- the end of a game

Canvas drawBanner(bool text, Fonts& fonts) {
    const int W = rummy::kBannerWidth, H = rummy::kBannerHeight;
    Canvas cv(W, H);
    const Color red = rgb(0xE23645), deep = rgb(0x8E1020), fold = rgb(0x5A0812);
    // Tails behind the band, each with a notch, and the folds that join them to it.
    Path tail = Path().addPolygon({{26, 104}, {150, 104}, {150, 204}, {26, 204}, {60, 154}});
    Path fl = Path().addPolygon({{104, 180}, {150, 204}, {150, 170}});
    Path band;
    // The control points lie 40 above the ends, so the curve rises by half of that, 20, in the
    // middle. There the band runs from y 54 to 164, against 74 to 184 at its ends.
    band.moveTo(100, 74).quadTo(400, 34, 700, 74).lineTo(700, 184).quadTo(400, 144, 100, 184);
    band.close();
    Path all = tail;
    // The transform maps x to W - x, which puts the second tail on the right. Mirroring also turns
    // the direction of the outline round, and reversed() turns it back, so both tails run the same
    // way when the paths are joined.
    all.append(tail.transformed(Affine{-1, 0, 0, 1, float(W), 0}).reversed()).append(band);
    shadow(cv, all, 8, 8, 0.45f);
    // Tails first, then the folds, then the band, so the ribbon seems to pass behind itself.
    for (const Path& t : {tail, tail.transformed(Affine{-1, 0, 0, 1, float(W), 0})}) {
        fillPath(cv, t, vgrad(darken(red, 0.12f), deep, 104, 204));
        strokePath(cv, t, 3, rgb(0xE8B04A), 0.9f);
    }
    fillPath(cv, fl, fold);
    fillPath(cv, fl.transformed(Affine{-1, 0, 0, 1, float(W), 0}), fold);
    fillPath(cv, band, vgrad(rgb(0xFF5C66), rgb(0xB3182A), 54, 184));
    gloss(
        cv,
        [] {
            Path p;
            p.moveTo(108, 80).quadTo(400, 42, 692, 80).lineTo(692, 108).quadTo(400, 72, 108, 108);
            return p.close();
        }(),
        54, 108, 0.22f);
    // The edges are drawn as open curves and not by stroking the band, so the gold runs along the
    // top and bottom and leaves the two ends plain.
    Path top, bottom;
    top.moveTo(100, 74).quadTo(400, 34, 700, 74);
    bottom.moveTo(100, 184).quadTo(400, 144, 700, 184);
    // Two more curves about 12 pixels inside the edges carry the dashed stitching.
    Path innerTop, innerBottom;
    innerTop.moveTo(112, 86).quadTo(400, 47, 688, 86);
    innerBottom.moveTo(112, 172).quadTo(400, 132, 688, 172);
    for (const Path* e : {&top, &bottom}) {
        cv.fill(strokeMask(*e, 8, W, H), goldPaint(30, 190));
        cv.fill(strokeMask(*e, 1.5f, W, H), rgb(0x7A4E12), 0.5f);
    }
    for (const Path* e : {&innerTop, &innerBottom})
        cv.fill(dashMask(*e, 2.2f, 10, 7, W, H), rgb(0xFFD98A), 0.7f);
    for (auto [x, y, s] : {std::tuple{400.0f, 30.0f, 62.0f}, {336, 44, 36}, {464, 44, 36}}) {
        Path st = starShape(5, 0.23f).transformed(Affine::place(x, y, s));
        shadow(cv, st, 2, 3, 0.4f);
        fillPath(cv, st, goldPaint(y - s / 2, y + s / 2));
        strokePath(cv, st, 2, rgb(0x8A5A14), 0.9f);
    }
    sparkle(cv, 170, 62, 26, rgb(0xFFD54A));
    sparkle(cv, 640, 60, 22, rgb(0xFFD54A));
    if (text) {
        // The lettering is centred on y 110, close to the middle of the band at its centre: 114 -
        // 29 - 4 puts the top of the capitals at 81, and 58 more ends at 139.
        const float cap = 58, yTop = 114 - cap / 2 - 4;
        Mask t = textMaskCentred(*fonts.sans, "DECLARED!", cap, 400, yTop, W, H, 520);
        // Soft shadow, then a dark glow that works as an outline, then the letters, so they stay
        // readable on the red.
        cv.fill(blurMask(shifted(t, 0, 4), 2, W, H), rgb(0x4A0610), 0.9f);
        glow(cv, t, 2, rgb(0x6A0A16), 1.0f);
        cv.fill(t, vgrad(kWhite, rgb(0xFFE7A8), yTop, yTop + cap));
    }
    return cv;
}

// A large panel with a band across its top for a title.
void headedPanel(Canvas& cv, float x, float y, float w, float h, float r, float headerBottom) {
    // Shared by the score board, the popup and the menu, which differ in size, corner radius and
    // title height. The caller has to leave free space round the panel, most of it below, because
    // the shadow is moved down 14 and blurred by 12.
    const int W = cv.width(), H = cv.height();
    Mask body = fillMask(Path().addRoundRect(x, y, w, h, r), W, H);
    cv.fill(blurMask(shifted(body, 0, 14), 12, W, H), kBlack, 0.5f);
    cv.fill(body, vgrad(rgb(0x145049), rgb(0x0A2B28), y, y + h));
    // A faint pattern of suits over the body, kept clear of the rounded corners.
    Path suits;
    // Rows are 90 apart and stop before the height where the lower corners begin to curve.
    for (int row = 0; y + 45 + row * 90 < y + h - r; ++row)
        for (int col = 0;; ++col) {
            // Every second row is moved across by half a step, so the suits form a staggered
            // pattern.
            float sx = x + 45 + col * 90 + (row % 2) * 45, sy = y + 45 + row * 90;
            // This test ends the inner loop, which has no condition of its own, so it must stay
            // above the next one. With the order swapped, a row under the title would go on
            // skipping for ever.
            if (sx > x + w - 30) break;
            if (sy < headerBottom + 20) continue;
            // Cycles through suits 1 to 4 along a row and starts one further on in the next row.
            suits.append(suitShape((row + col) % 4 + 1),
                         Affine::scale(26).then(Affine::translate(sx, sy)));
        }
    cv.fill(fillMask(suits, W, H), kWhite, 0.025f);
    // A rounded rectangle curves at its four corners, so it is made r taller than the title and
    // cut off at headerBottom. What remains is round at the top and straight below.
    Mask head = intersect(fillMask(Path().addRoundRect(x, y, w, (headerBottom - y) + r, r), W, H),
                          fillMask(Path().addRect(x, y, w, headerBottom - y), W, H));
    cv.fill(head, vgrad(rgb(0x23897A), rgb(0x165E54), y, headerBottom));
    // A faint lighter strip over the upper 45 per cent of the title gives it a sheen, and the
    // intersection keeps it inside the round corners.
    cv.fill(intersect(head, fillMask(Path().addRect(x, y, w, (headerBottom - y) * 0.45f), W, H)),
            kWhite, 0.07f);
    // The gold rule is 6 high and centred on headerBottom, hiding the seam between title and body;
    // the dark strip after it acts as its shadow.
    cv.fill(fillMask(Path().addRect(x + 3, headerBottom - 3, w - 6, 6), W, H),
            goldPaint(headerBottom - 3, headerBottom + 3));
    cv.fill(fillMask(Path().addRect(x + 3, headerBottom + 3, w - 6, 3), W, H), kBlack, 0.25f);
    // A 6 pixel line inset by 3 fills exactly the outermost 6 pixels of the panel. It comes after
    // the rule so that it covers the rule's ends.
    cv.fill(strokeMask(Path().addRoundRect(x + 3, y + 3, w - 6, h - 6, r - 3), 6, W, H),
            goldPaint(y, y + h));
    strokePath(
        cv,
        Path().addRoundRect(x + 14, headerBottom + 12, w - 28, y + h - headerBottom - 26, r - 14),
        1.6f, rgb(0xE9B955), 0.3f);
}

Canvas drawScoreBoard() {
    Canvas cv(rummy::kScoreBoardWidth, rummy::kScoreBoardHeight);
    const float x = 20, y = 4, w = rummy::kScoreBoardWidth - 40, h = rummy::kScoreBoardHeight - 36;
    headedPanel(cv, x, y, w, h, 56, rummy::kScoreBoardHeaderHeight);
    // Suits at the two ends of the title band.
    const float hy = (y + rummy::kScoreBoardHeaderHeight) / 2;
    int k = 0;
    // Two suits at either end, 90 and 170 in from the edges, leaving the middle free for the
    // title. k steps along with the positions to give them suits 4, 3, 2 and 1.
    for (float sx : {x + 90, x + 170, x + w - 170, x + w - 90}) {
        Path s = suitShape(std::array{4, 3, 2, 1}[k++]).transformed(Affine::place(sx, hy, 54));
        shadow(cv, s, 2, 3, 0.4f);
        fillPath(cv, s, goldPaint(hy - 27, hy + 27));
    }
    return cv;
}

// The default size is the score board's; the menu's table row passes its own size and gets the
// same look.
Canvas drawScoreRow(bool winner, int W = rummy::kScoreRowWidth, int H = rummy::kScoreRowHeight) {
    Canvas cv(W, H);
    // The plate ends 6 above the bottom of the canvas, which leaves room for the shadow; the
    // gradients below end at the same H - 6.
    Path row = Path().addRoundRect(4, 4, W - 8, H - 10, 30);
    shadow(cv, row, 3, 3, 0.35f);
    if (winner) {
        fillPath(cv, row,
                 vgrad(withAlpha(rgb(0x7A5A16), 0.88f), withAlpha(rgb(0x432D08), 0.88f), 4, H - 6));
    } else {
        // Translucent, so the panel under the row shows through. The winner's row is more solid,
        // 0.88 against 0.55, and gold.
        fillPath(cv, row,
                 vgrad(withAlpha(rgb(0x2E8A7E), 0.55f), withAlpha(rgb(0x0E3A36), 0.55f), 4, H - 6));
    }
    Mask rm = fillMask(Path().addRoundRect(7, 7, W - 14, H - 16, 27), W, H);
    // Leaves a 3 pixel light line along the upper edge, twice as strong for the winner.
    cv.fill(subtract(rm, shifted(rm, 0, 3)), kWhite, winner ? 0.25f : 0.12f);
    if (winner) {
        cv.fill(strokeMask(Path().addRoundRect(5.5f, 5.5f, W - 11, H - 13, 28.5f), 4, W, H),
                goldPaint(4, H - 6));
    } else {
        strokePath(cv, Path().addRoundRect(5, 5, W - 10, H - 12, 29), 2, kWhite, 0.16f);
    }
    return cv;
}

// ---------------------------------------------------------------- the table

Canvas drawCoin() {
    const int S = rummy::kCoinSize;
    const float c = S / 2.0f;
    Canvas cv(S, S);
    shadow(cv, Path().addCircle(c, c, 43), 2, 3, 0.45f);
    // The same disc 2.5 pixels lower and darker shows under the face as the thickness of the coin.
    fillPath(cv, Path().addCircle(c, c + 2.5f, 43), rgb(0x8A5A10));
    fillPath(cv, Path().addCircle(c, c, 43), vgrad(rgb(0xE9A92A), rgb(0xB9761A), c - 43, c + 43));
    fillPath(cv, Path().addCircle(c, c, 37), vgrad(rgb(0xFFE98C), rgb(0xF0AE26), c - 37, c + 37));
    strokePath(cv, Path().addCircle(c, c, 31), 2.4f, rgb(0xC98A1E), 0.8f);
    Path star = starShape(5, 0.22f).transformed(Affine::place(c, c + 1.5f, 44));
    // A pale copy of the star, slightly down and to the right, is painted before the darker one,
    // so a thin light edge remains and the star looks stamped into the metal.
    fillPath(cv, star.transformed(Affine::translate(1, 1.5f)), rgb(0xFFF3B8), 0.8f);
    fillPath(cv, star, vgrad(rgb(0xD99A1F), rgb(0xB7741A), c - 20, c + 20));
    // The highlight lies on the raised rim, which is the band between the discs of radius 37 and
    // 43.
    cv.fill(strokeMask(arc(c, c, 39.5f, kPi * 1.1f, kPi * 1.55f), 3, S, S), kWhite, 0.7f);
    return cv;
}

Canvas drawStockPlate() {
    const int W = rummy::kStockPlateWidth, H = rummy::kStockPlateHeight;
    Canvas cv(W, H);
    // The shadow's shape starts 10 pixels inside the plate, so its blurred edge has room before
    // the canvas ends. As the plate is translucent, the shadow darkens its middle as well.
    shadow(cv, Path().addRoundRect(20, 20, W - 40, H - 40, 18), 8, 4, 0.55f);
    Path plate = Path().addRoundRect(10, 10, W - 20, H - 20, 22);
    fillPath(cv, plate,
             vgrad(withAlpha(rgb(0x0B2C29), 0.55f), withAlpha(rgb(0x021110), 0.55f), 10, H - 10));
    strokePath(cv, plate, 2, rgb(0xE9B955), 0.35f);
    strokePath(cv, Path().addRoundRect(16, 16, W - 32, H - 32, 17), 1.2f, kWhite, 0.10f);
    return cv;
}

Canvas drawDiscardOutline() {
    const int W = rummy::kDiscardOutlineWidth, H = rummy::kDiscardOutlineHeight;
    Canvas cv(W, H);
    Path box = Path().addRoundRect(6, 6, W - 12, H - 12, 18);
    // Almost clear, so the table stays visible and the dashed edge does the work of marking the
    // spot.
    fillPath(cv, box, kWhite, 0.07f);
    cv.fill(dashMask(box, 4, 18, 11, W, H), kWhite, 0.75f);
    // A card dropping into a tray, faint, in the middle.
    const float cx = W / 2.0f, cy = H / 2.0f;
    Path arrow;
    // The shaft stops 2 pixels short of the head's tip, so its blunt end stays hidden behind the
    // point.
    arrow.moveTo(cx, cy - 40).lineTo(cx, cy + 10);
    arrow.moveTo(cx - 18, cy - 8).lineTo(cx, cy + 12).lineTo(cx + 18, cy - 8);
    Path tray;
    tray.moveTo(cx - 34, cy + 18)
        .lineTo(cx - 34, cy + 36)
        .lineTo(cx + 34, cy + 36)
        .lineTo(cx + 34, cy + 18);
    cv.fill(strokeMask(arrow, 7, W, H), kWhite, 0.35f);
    cv.fill(strokeMask(tray, 7, W, H), kWhite, 0.35f);
    return cv;
}

// ---------------------------------------------------------------- panels

Canvas drawPopup() {
    Canvas cv(rummy::kPopupWidth, rummy::kPopupHeight);
    // Margins are 16 at the sides, 4 above and 28 below, where the panel's shadow falls. The menu
    // panel uses the same ones.
    headedPanel(cv, 16, 4, rummy::kPopupWidth - 32, rummy::kPopupHeight - 32, 44,
                rummy::kPopupHeaderHeight);
    return cv;
}

Canvas drawMenuPanel() {
    Canvas cv(rummy::kMenuPanelWidth, rummy::kMenuPanelHeight);
    headedPanel(cv, 16, 4, rummy::kMenuPanelWidth - 32, rummy::kMenuPanelHeight - 32, 44,
                rummy::kMenuPanelHeaderHeight);
    return cv;
}

Canvas drawMeldInfo(Fonts& fonts) {
    const int W = rummy::kMeldInfoWidth, H = rummy::kMeldInfoHeight;
    Canvas cv(W, H);
    Path body = Path().addRoundRect(12, 4, W - 24, H - 24, 30);
    shadow(cv, body, 8, 8, 0.5f);
    fillPath(cv, body,
             vgrad(rgb(0x0E3A36), rgb(0x041716), 4, H - 20));  // opaque: read over the hand
    // Cutting the title out of the body's own mask gives it the same round upper corners.
    Mask head = intersect(fillMask(body, W, H),
                          fillMask(Path().addRect(0, 0, W, rummy::kMeldInfoHeaderHeight), W, H));
    cv.fill(head, rgb(0x1F7D6F));
    cv.fill(fillMask(Path().addRect(14, rummy::kMeldInfoHeaderHeight - 2, W - 28, 4), W, H),
            goldPaint(rummy::kMeldInfoHeaderHeight - 2, rummy::kMeldInfoHeaderHeight + 2));
    strokePath(cv, Path().addRoundRect(13.5f, 5.5f, W - 27, H - 27, 28.5f), 3, rgb(0xE9B955), 0.9f);
    // The "i" badge at the left of the title band.
    const float bx = 54, by = (4 + rummy::kMeldInfoHeaderHeight) / 2.0f;
    fillPath(cv, Path().addCircle(bx, by, 24), goldPaint(by - 24, by + 24));
    fillPath(cv, Path().addCircle(bx, by - 10, 4.5f), rgb(0x0B2E2B));
    fillPath(cv, Path().addRoundRect(bx - 4, by - 3, 8, 19, 3), rgb(0x0B2E2B));
    return cv;
}

Canvas drawToast() {
    const int W = rummy::kToastWidth, H = rummy::kToastHeight;
    Canvas cv(W, H);
    // A radius of half the height turns the ends into half circles.
    Path pill = Path().addRoundRect(2, 2, W - 4, H - 4, (H - 4) / 2.0f);
    fillPath(cv, pill,
             vgrad(withAlpha(rgb(0x1C2928), 0.86f), withAlpha(rgb(0x060B0B), 0.86f), 2, H - 2));
    // Drawn 2 pixels inside the pill; less a copy moved down by 2 it leaves a light line under the
    // upper edge.
    Mask in = fillMask(Path().addRoundRect(4, 4, W - 8, H - 8, (H - 8) / 2.0f), W, H);
    cv.fill(subtract(in, shifted(in, 0, 2)), kWhite, 0.12f);
    strokePath(cv, pill, 2, kWhite, 0.14f);
    return cv;
}

Canvas drawWarningSign() {
    const int S = rummy::kWarningSignSize;
    Canvas cv(S, S);
    // These are plain pixel positions centred on x 64 and do not follow kWarningSignSize, so a
    // change of that size means changing them too.
    Path tri = Path().addPolygon({{64, 18}, {114, 106}, {14, 106}});
    // Round corners: the shape and its outline stroked wide.
    Mask all = unite(strokeMask(tri, 18, S, S), fillMask(tri, S, S));
    cv.fill(blurMask(shifted(all, 0, 4), 3, S, S), kBlack, 0.4f);
    // A darker copy 4 pixels lower is left showing below as the edge of the sign, giving it depth.
    cv.fill(shifted(all, 0, 4), rgb(0xA5520A));
    cv.fill(all, vgrad(rgb(0xFFE27A), rgb(0xF59E0B), 8, 114));
    Mask inner = fillMask(Path().addPolygon({{64, 30}, {104, 100}, {24, 100}}), S, S);
    // The full shape less a smaller triangle leaves a lighter rim round the sign.
    cv.fill(subtract(all, inner), kWhite, 0.18f);
    fillPath(cv, Path().addRoundRect(57, 46, 14, 36, 7), rgb(0x3B2400));
    fillPath(cv, Path().addCircle(64, 94, 7.5f), rgb(0x3B2400));
    return cv;
}

// Both versions have the same outline at the same place, so one can be swapped for the other
// without the star seeming to move.
Canvas drawRateStar(bool filled) {
    const int S = rummy::kRateStarSize;
    const float c = S / 2.0f;
    Canvas cv(S, S);
    Path star = starShape(5, 0.25f).transformed(Affine::place(c, c + 3, 80));
    // The 9 pixel stroke widens the star by 4.5 and softens its points. It is the larger of the
    // two masks, so it is passed first.
    Mask all = unite(strokeMask(star, 9, S, S), fillMask(star, S, S));
    cv.fill(blurMask(shifted(all, 0, 3), 2, S, S), kBlack, 0.4f);
    if (filled) {
        cv.fill(shifted(all, 0, 3), rgb(0xA86F1C));
        cv.fill(all, vgrad(rgb(0xFFEE9A), rgb(0xF2A81E), c - 40, c + 40));
        cv.fill(intersect(all, fillMask(Path().addRect(0, 0, S, c - 2), S, S)), kWhite, 0.22f);
    } else {
        cv.fill(shifted(all, 0, 3), rgb(0x031614));
        cv.fill(all, vgrad(rgb(0x2B5F58), rgb(0x123C37), c - 40, c + 40));
        // Taking away the star at size 70 instead of 80 leaves a pale border round the empty star.
        cv.fill(subtract(all, fillMask(starShape(5, 0.25f).transformed(Affine::place(c, c + 3, 70)),
                                       S, S)),
                rgb(0x8FB8B0), 0.35f);
    }
    return cv;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new piece without a case. The fonts are handed on to the add-here pill, the banner and the meld
// panel; the other pieces are drawn without them.
Canvas drawUiPiece(UiPiece p, Fonts& fonts) {
    switch (p) {
        case UiPiece::ButtonGreen:
        case UiPiece::ButtonGold:
        case UiPiece::ButtonBlue:
        case UiPiece::ButtonRed:
        case UiPiece::ButtonGrey:
            return drawButton(p);
        case UiPiece::IconSoundOn:
        case UiPiece::IconSoundOff:
        case UiPiece::IconSettings:
        case UiPiece::IconBack:
        case UiPiece::IconInfo:
        case UiPiece::IconClose:
        case UiPiece::IconPlus:
        case UiPiece::IconMinus:
        case UiPiece::IconExit:
        case UiPiece::IconStar:
            return drawIconButton(p);
        case UiPiece::MenuPanel:
            return drawMenuPanel();
        case UiPiece::TableRow:
            // A menu row is an ordinary score row, not the winner's, at its own size.
            return drawScoreRow(false, rummy::kTableRowWidth, rummy::kTableRowHeight);
        case UiPiece::TurnMarker:
            return drawTurnMarker();
        case UiPiece::SeatPlate:
            return drawSeatPlate();
        case UiPiece::SequenceDone:
        case UiPiece::SequencePending:
        case UiPiece::SequenceGlyph:
            return drawSequence(p);
        case UiPiece::GroupStripe:
            return drawGroupStripe();
        case UiPiece::AddHere:
            return drawAddHere(true, fonts);
        case UiPiece::AddHereBlank:
            return drawAddHere(false, fonts);
        case UiPiece::DeclaredBanner:
            return drawBanner(true, fonts);
        case UiPiece::DeclaredBannerBlank:
            return drawBanner(false, fonts);
        case UiPiece::ScoreBoardPanel:
            return drawScoreBoard();
        case UiPiece::ScoreRow:
            return drawScoreRow(false);
        case UiPiece::ScoreRowWinner:
            return drawScoreRow(true);
        case UiPiece::WinnerRing:
            return drawWinnerRing();
        case UiPiece::Coin:
            return drawCoin();
        case UiPiece::StockPlate:
            return drawStockPlate();
        case UiPiece::DiscardOutline:
            return drawDiscardOutline();
        case UiPiece::PopupPanel:
            return drawPopup();
        case UiPiece::MeldInfoPanel:
            return drawMeldInfo(fonts);
        case UiPiece::Toast:
            return drawToast();
        case UiPiece::WarningSign:
            return drawWarningSign();
        case UiPiece::RateStar:
            return drawRateStar(true);
        case UiPiece::RateStarEmpty:
            return drawRateStar(false);
        case UiPiece::Count:
            break;
    }
    // Reached for Count and for values outside the enum. The empty canvas fails the generator's
    // size check for a piece that should have a size.
    return Canvas(0, 0);
}

// Returns string literals, so the caller has nothing to free. A new piece needs a case here as
// well as in drawUiPiece.
const char* uiPieceUse(UiPiece p) {
    switch (p) {
        case UiPiece::ButtonGreen:
            return "primary button";
        case UiPiece::ButtonGold:
            return "gold button";
        case UiPiece::ButtonBlue:
            return "blue button";
        case UiPiece::ButtonRed:
            return "red button";
        case UiPiece::ButtonGrey:
            return "disabled button";
        case UiPiece::IconSoundOn:
            return "sound on";
        case UiPiece::IconSoundOff:
            return "sound off";
        case UiPiece::IconSettings:
            return "settings";
        case UiPiece::IconBack:
            return "back / leave the table";
        case UiPiece::IconInfo:
            return "meld information";
        case UiPiece::IconClose:
            return "close a panel";
        case UiPiece::TurnMarker:
            return "whose turn: round an avatar";
        case UiPiece::SeatPlate:
            return "opponent's name and points";
        case UiPiece::SequenceDone:
            return "sequence made";
        case UiPiece::SequencePending:
            return "sequence still missing";
        case UiPiece::SequenceGlyph:
            return "sequence indicator to tint";
        case UiPiece::GroupStripe:
            return "group stripe to tint";
        case UiPiece::AddHere:
            return "add the selected cards to this group";
        case UiPiece::AddHereBlank:
            return "add-here pill for a translated label";
        case UiPiece::DeclaredBanner:
            return "declaration banner";
        case UiPiece::DeclaredBannerBlank:
            return "declaration banner for a name";
        case UiPiece::ScoreBoardPanel:
            return "score board";
        case UiPiece::ScoreRow:
            return "score board row";
        case UiPiece::ScoreRowWinner:
            return "score board row of the winner";
        case UiPiece::WinnerRing:
            return "winner's avatar ring and crown";
        case UiPiece::Coin:
            return "coin";
        case UiPiece::StockPlate:
            return "under the stock pile";
        case UiPiece::DiscardOutline:
            return "where a card is dropped to discard it";
        case UiPiece::PopupPanel:
            return "warning and rate-us prompts";
        case UiPiece::MeldInfoPanel:
            return "meld rules";
        case UiPiece::Toast:
            return "toast";
        case UiPiece::WarningSign:
            return "warning sign";
        case UiPiece::RateStar:
            return "rating star";
        case UiPiece::RateStarEmpty:
            return "rating star, not chosen";
        case UiPiece::IconPlus:
            return "raise a stake";
        case UiPiece::IconMinus:
            return "lower a stake";
        case UiPiece::IconExit:
            return "leave the app";
        case UiPiece::IconStar:
            return "rate the app";
        case UiPiece::MenuPanel:
            return "table chooser and fixed tables";
        case UiPiece::TableRow:
            return "one row of a menu list";
        case UiPiece::Count:
            break;
    }
    // A piece without a case gets an empty description and, unlike a missing drawing, nothing in
    // the generator stops on it.
    return "";
}

}  // namespace art
