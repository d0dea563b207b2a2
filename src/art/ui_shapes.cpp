/*
 * Paints simple shapes, icons, charts and avatars in code. A shape is a signed distance function;
 * Canvas turns the distance at each pixel centre into coverage and blends the colour over what is
 * already there, so later fills lie on top. Most of the public functions build a text key from
 * their arguments and hand a painting lambda to cached(), which returns the kept picture for that
 * key or registers one painted when first shown. chartLine is the exception: it paints at once and
 * keeps nothing. Callers give logical sizes, and the painting works in doubled pixels with row 0
 * at the top.
 */
#include "art/ui_shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/number_text.h"

namespace rummy::ui {
namespace {
using eng::Color;
using eng::SpritePtr;

// Equal to kUiArtScale, so a piece drawn here at its logical size has as many pixels as its file
// would.
constexpr int kScale = 2;  // pixels per logical pixel

// A float RGBA canvas (straight alpha) that shapes are blended onto by coverage.
struct Canvas {
    int w, h;
    std::vector<float> px;
    // All zeros is a fully clear canvas, so whatever no shape covers stays transparent.
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0.f) {}

    // Source-over blending with straight alpha: the old colour counts by its own alpha times what
    // the new one lets through, and the sum is divided by the resulting alpha. White at 0.5 over
    // opaque black gives alpha 1 and grey 0.5; over a clear pixel it gives pure white at alpha
    // 0.5. The position is not checked, so callers keep x and y inside the canvas.
    void blend(int x, int y, Color c, float cover) {
        const float a = c.a * cover;
        if (a <= 0) return;
        float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        const float outA = a + p[3] * (1 - a);
        if (outA <= 0) return;
        for (int k = 0; k < 3; ++k) {
            const float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
            p[k] = (src * a + p[k] * p[3] * (1 - a)) / outA;
        }
        p[3] = outA;
    }
    // Fills where the signed distance (pixels, negative inside) is below zero, anti-aliased;
    // `colour` may vary with the position.
    // Templates, not std::function: a call through one for every pixel of a picture painted at
    // twice its size was most of a panel's first frame.
    template <class Sd, class Colour>
    void fill(const Sd& sd, const Colour& colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float d = sd(fx, fy);
                // The edge is a ramp one pixel wide: a centre 0.5 inside the outline is fully
                // covered, one right on it half, one 0.5 outside not at all. A distance function
                // must therefore be in pixels near its edge, or the edge turns out too soft or too
                // hard.
                const float cover = std::clamp(0.5f - d, 0.f, 1.f);
                if (cover > 0) blend(x, y, colour(fx, fy), cover);
            }
    }
    template <class Sd>
    void fill(const Sd& sd, Color c) {
        fill(sd, [c](float, float) { return c; });
    }
    // Four bytes a pixel in canvas order, alpha still straight. Clamping comes before the cast, so
    // a channel slightly over 1 gives 255 instead of wrapping round; 0.5 gives 128.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out(px.size());
        // Rounded to the nearest byte as lround would, at a fraction of its cost on large pictures.
        for (size_t i = 0; i < px.size(); ++i)
            out[i] = static_cast<uint8_t>(std::clamp(px[i], 0.f, 1.f) * 255 + 0.5f);
        return out;
    }
    SpritePtr sprite(const std::string& name) const {
        return eng::Sprite::fromPixels(name, w, h, bytes());
    }
};

float sdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are half the width and height. The box is measured as one shrunk by r on every side,
// then r is taken off again, which rounds the corners. With hw 10, hh 5 and r 2 the centre gives
// qx -8 and qy -3, so -3 - 2 = -5: five pixels to the nearest side. r must not exceed hw or hh.
float sdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // Off the corners one of the two is 0 and the length is the other, exactly as hypot gives
    // it: most of a panel's pixels need no call.
    const float out = ox == 0.f ? oy : oy == 0.f ? ox : std::hypot(ox, oy);
    return out + std::min(std::max(qx, qy), 0.f) - r;
}
// An ellipse, approximately (good enough at these sizes).
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // The distance is relative to the outline and scaled by the shorter radius, which is exact for
    // a circle only. With radii 20 and 10, a point 2 pixels beyond the long end has k 1.1 and
    // gives 1, so the edge is a little softer there.
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::hypot(nx, ny);
    return (k - 1) * std::min(rx, ry);
}
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // t is the nearest point along the segment, held to 0..1, so the stroke of half width r gets
    // round ends. The two ends have to differ, as the squared length is the divisor.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// t is not clamped; callers pass 0..1. Alpha is mixed like the other channels, so a gradient can
// also fade out.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Channels to a thousandth, as a cache key: made for every piece a scene asks for.
std::string colourKey(Color c) {
    // The comma closes each channel so that neighbouring numbers cannot run together. Colours that
    // round to the same thousandths share a key and so a picture; one byte step is nearly 4
    // thousandths, so colours given as bytes stay apart.
    std::string key;
    for (const float v : {c.r, c.g, c.b, c.a}) {
        key += std::to_string(static_cast<long>(std::floor(v * 1000 + 0.5f)));
        key += ',';
    }
    return key;
}

// A measure as a cache key, in its shortest exact form and without printf.
std::string numberKey(float v) {
    char buf[32];
    char* end = eng::toChars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, static_cast<size_t>(end - buf));
}

// The picture kept under `key`, else a new one of w x h pixels that `draw` paints onto a clear
// canvas when it is first shown: scenes are built whole, most of their panels are never opened,
// and a run that draws nothing (a simulation, a check) paints none. `draw` keeps copies of what
// it reads.
SpritePtr cached(const std::string& key, const char* name, int w, int h,
                 std::function<void(Canvas&)> draw) {
    // Entries stay for the run. A hit returns the earlier picture without looking at `draw`, so
    // the key has to name everything the painting depends on, the size included, and needs a
    // prefix no other shape uses.
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // The canvas lives only while the picture is painted; until then just the lambda and its
    // copies are held.
    SpritePtr s = eng::Sprite::drawnLater(name, w, h, [w, h, draw = std::move(draw)] {
        Canvas c(w, h);
        draw(c);
        return c.bytes();
    });
    cache.emplace(key, s);
    return s;
}

// The hue is in turns and only its fraction counts, so callers may pass values above 1 but not
// below 0. The whole part of hue times 6 picks the sector and the rest is the position in it:
// avatar 1 has hue 0.688, times 6 is 4.128, so sector 4 with v 0.85 and s 0.55 gives about (0.44,
// 0.38, 0.85), a violet blue.
Color hsv(float h, float s, float v) {
    h = std::fmod(h, 1.f) * 6;
    const int i = static_cast<int>(h);
    const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}
}  // namespace

namespace {
bool sameColour(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Compares the values that panel() writes into its key, but exactly. A style value that comes to
// affect the painting has to be added here, in the key and in the lambda, or panels that differ in
// it would share one picture.
bool sameStyle(const PanelStyle& a, const PanelStyle& b) {
    return sameColour(a.top, b.top) && sameColour(a.bottom, b.bottom) &&
           sameColour(a.borderColor, b.borderColor) && a.radius == b.radius && a.border == b.border;
}
}  // namespace

SpritePtr panel(int w, int h, const PanelStyle& st) {
    // Every scene built asks for the same few panels again: the exact same request finds its
    // picture without writing the key.
    struct Asked {
        int w, h;
        PanelStyle style;
        SpritePtr sprite;
    };
    // A short list searched from the front, ahead of the keyed cache. It holds the same sprites as
    // the cache, so leaving an entry out costs time but never changes the picture.
    static std::vector<Asked> asked;
    for (const Asked& a : asked)
        if (a.w == w && a.h == h && sameStyle(a.style, st)) return a.sprite;
    const std::string key = "panel" + std::to_string(w) + "x" + std::to_string(h) + "/" +
                            colourKey(st.top) + colourKey(st.bottom) + colourKey(st.borderColor) +
                            numberKey(st.radius) + "/" + numberKey(st.border);
    SpritePtr sprite = cached(key, "panel", w * kScale, h * kScale, [st](Canvas& c) {
        const float hw = c.w / 2.f, hh = c.h / 2.f;
        // Held to half the shorter side, which gives a pill at most: a 100 x 40 panel with radius
        // 30 asks for 60 pixels and gets 40.
        const float r = std::min(st.radius * kScale, std::min(hw, hh));
        const float b = st.border * kScale;
        auto outer = [&](float x, float y) { return sdRoundBox(x, y, hw, hh, hw, hh, r); };
        // The outline moved in by the border width. Its radius shrinks by the same amount, so the
        // border is equally wide round the corners, and stops at 0 when the border is thicker than
        // the radius.
        auto inner = [&](float x, float y) {
            return sdRoundBox(x, y, hw, hh, hw - b, hh - b, std::max(r - b, 0.f));
        };
        // The border is a ring, so a translucent fill stays translucent inside it.
        if (b > 0)
            c.fill([&](float x, float y) { return std::max(outer(x, y), -inner(x, y)); },
                   st.borderColor);
        // Rows run top to bottom in the picture.
        c.fill(inner, [&](float, float y) { return mix(st.top, st.bottom, y / c.h); });
    });
    // The cap keeps the search above short. Later styles are still found through their key.
    if (asked.size() < 64) asked.push_back({w, h, st, sprite});
    return sprite;
}

SpritePtr disc(int d, Color col) {
    return cached("disc" + std::to_string(d) + colourKey(col), "disc", d * kScale, d * kScale,
                  [col](Canvas& c) {
                      // Half a pixel is kept free so the soft edge ends inside the canvas: at
                      // diameter 40 the canvas is 80 wide, the radius 39.5, and coverage reaches 0
                      // at 40.
                      const float r = c.w / 2.f;
                      c.fill([&](float x, float y) { return sdCircle(x, y, r, r, r - 0.5f); }, col);
                  });
}

SpritePtr ring(int d, float thickness, Color col) {
    return cached("ring" + std::to_string(d) + "/" + numberKey(thickness) + colourKey(col), "ring",
                  d * kScale, d * kScale, [thickness, col](Canvas& c) {
                      // The distance to the middle line of the band, less half its thickness. For
                      // diameter 40 and thickness 3, r is 40 and t is 6, so the middle lies at
                      // 36.5 and the band runs from 33.5 to 39.5.
                      const float r = c.w / 2.f, t = thickness * kScale;
                      c.fill(
                          [&](float x, float y) {
                              return std::abs(sdCircle(x, y, r, r, r - t / 2 - 0.5f)) - t / 2;
                          },
                          col);
                  });
}

SpritePtr wheel(int d, int sectors, Color a, Color b, Color line) {
    return cached("wheel" + std::to_string(d) + "/" + std::to_string(sectors) + colourKey(a) +
                      colourKey(b) + colourKey(line),
                  "wheel", d * kScale, d * kScale, [sectors, a, b, line](Canvas& c) {
                      const float r = c.w / 2.f;
                      // The angle of one slice in radians, so `sectors` must be at least 1.
                      // Colours alternate from `a` at the top; with an odd count the last slice
                      // has the same colour as the first beside it.
                      const float slice = 6.2831853f / static_cast<float>(sectors);
                      const float spoke = 1.2f * kScale;
                      c.fill([&](float x, float y) { return sdCircle(x, y, r, r, r - 0.5f); },
                             [&](float x, float y) {
                                 // Angle from the top, shifted so a slice is centred there.
                                 float t = std::atan2(x - r, r - y) + slice / 2;
                                 // atan2 runs from minus to plus half a turn; the left half is
                                 // moved up so that slices count clockwise from 0.
                                 if (t < 0) t += 6.2831853f;
                                 const float within = std::fmod(t, slice);
                                 // The angle to the nearer slice boundary times the distance from
                                 // the centre is an arc length in pixels, which keeps the dividing
                                 // lines equally wide from hub to rim. Near the centre every arc
                                 // is short, so a small hub in the line colour appears by itself.
                                 const float edge =
                                     std::min(within, slice - within) * std::hypot(x - r, y - r);
                                 if (edge < spoke) return line;
                                 return static_cast<int>(t / slice) % 2 ? b : a;
                             });
                  });
}

SpritePtr chartLine(int w, int h, const std::vector<eng::Vec2>& points, float thickness, Color line,
                    Color fillTop, Color fillBottom) {
    // At least one pixel each way, so a chart of zero size still yields a picture. Fewer than two
    // points give a clear one.
    Canvas c(std::max(1, w * kScale), std::max(1, h * kScale));
    if (points.size() < 2) return c.sprite("chart");
    // In canvas pixels, rows from the top.
    std::vector<eng::Vec2> p;
    // Points come in logical units with y counted up from the bottom: at height 100 a y of 30
    // lands on row 140. Their x values must not decrease, since the column walk below only moves
    // forward.
    for (const eng::Vec2 q : points) p.push_back({q.x * kScale, (h - q.y) * kScale});
    const float r = thickness * kScale / 2;
    // Column by column: the fill under the line, then the segments near the column, whose
    // x spans are ordered, so only a few are looked at.
    size_t first = 0;
    // `first` drops segments that end left of anything the line's half width could reach from this
    // column. It is never moved back, and it stops at the last segment so that p[first + 1]
    // exists.
    for (int x = 0; x < c.w; ++x) {
        const float fx = x + 0.5f;
        while (first + 2 < p.size() && p[first + 1].x < fx - r) ++first;
        if (fx >= p.front().x && fx <= p.back().x) {
            // `first` may lag behind by the half width, so the segment that really holds the
            // column is looked up from there.
            size_t i = first;
            while (i + 2 < p.size() && p[i + 1].x < fx) ++i;
            // A vertical step has no width; t 0 then takes its first point instead of dividing by
            // zero.
            const float span = p[i + 1].x - p[i].x;
            const float t = span > 0 ? (fx - p[i].x) / span : 0;
            const float top = p[i].y + (p[i + 1].y - p[i].y) * t;
            for (int y = std::max(0, static_cast<int>(top) - 1); y < c.h; ++y) {
                // The part of the pixel that lies below the line: with top at 10.25, row 10 is
                // covered 0.75 and row 9 not at all.
                const float cover = std::clamp(y + 0.5f - top + 0.5f, 0.f, 1.f);
                c.blend(x, y, mix(fillTop, fillBottom, (y + 0.5f) / c.h), cover);
            }
        }
        // The line once over the fill: the nearest of the segments close to the column.
        float lo = c.h, hi = 0;
        // Collects the segments from `first` that begin within reach of the column and the rows
        // they can touch, with a pixel to spare. If there are none, lo stays below hi's row and
        // the loop underneath does not run.
        size_t last = first;
        for (; last + 1 < p.size() && p[last].x <= fx + r; ++last) {
            lo = std::min({lo, p[last].y - r - 1, p[last + 1].y - r - 1});
            hi = std::max({hi, p[last].y + r + 1, p[last + 1].y + r + 1});
        }
        for (int y = std::max(0, static_cast<int>(lo)); y < std::min(c.h, static_cast<int>(hi) + 1);
             ++y) {
            // Starts beyond any coverage. Taking the smallest distance before blending once keeps
            // a translucent line even where segments meet; blending each segment by itself would
            // darken the joints.
            float d = r + 1;
            for (size_t i = first; i < last; ++i)
                d = std::min(d, sdSegment(fx, y + 0.5f, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, r));
            const float cover = std::clamp(0.5f - d, 0.f, 1.f);
            if (cover > 0) c.blend(x, y, line, cover);
        }
    }
    return c.sprite("chart");
}

SpritePtr glow(int d, float thickness, Color col) {
    return cached("glow" + std::to_string(d) + "/" + numberKey(thickness) + colourKey(col), "glow",
                  d * kScale, d * kScale, [thickness, col](Canvas& c) {
        const float r = c.w / 2.f, t = thickness * kScale;
        const float inner = r - t;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const float dist = std::hypot(x + 0.5f - r, y + 0.5f - r);
                // Pixels outside the band stay clear; the one pixel left inside the inner edge is
                // where `edge` ramps up.
                if (dist < inner - 1 || dist > r) continue;
                // Solid at the inner edge, fading to nothing at the outer edge.
                const float k = std::clamp((r - dist) / t, 0.f, 1.f);
                // k falls from 1 at the inner edge to 0 at the rim and is squared for a quicker
                // fade. A glow of diameter 160 and thickness 20 has r 160 and t 40, so at distance
                // 140 k is 0.5 and the coverage 0.25.
                const float edge = std::clamp(dist - (inner - 1), 0.f, 1.f);
                c.blend(x, y, col, k * k * edge);
            }
    });
}

SpritePtr icon(Icon which, int size) {
    return cached(
        "icon" + std::to_string(static_cast<int>(which)) + "/" + std::to_string(size), "icon",
        size * kScale, size * kScale, [which](Canvas& c) {
            // The side of the canvas in pixels. Every measure below is a fraction of it, so an
            // icon keeps its proportions at any size.
            const float s = static_cast<float>(c.w);
            const Color white{1, 1, 1, 1};
            switch (which) {
                case Icon::SoundOn:
                case Icon::SoundOff: {
                    // The speaker: a box and a cone.
                    c.fill(
                        [&](float x, float y) {
                            return sdRoundBox(x, y, s * 0.27f, s * 0.5f, s * 0.09f, s * 0.12f,
                                              s * 0.02f);
                        },
                        white);
                    c.fill(
                        [&](float x, float y) {
                            // A trapezoid widening to the right.
                            const float t = std::clamp((x - s * 0.3f) / (s * 0.22f), 0.f, 1.f);
                            // Half the height grows from 0.12, the same as the box, to 0.28 at the
                            // right end. The cone begins at 0.3 while the box reaches 0.36, so
                            // they overlap without a seam.
                            const float half = s * (0.12f + 0.16f * t);
                            const float dx = std::max(s * 0.3f - x, x - s * 0.52f);
                            const float dy = std::abs(y - s * 0.5f) - half;
                            return std::max(dx, dy);
                        },
                        white);
                    if (which == Icon::SoundOn) {
                        for (float rr : {0.2f, 0.32f}) {
                            c.fill(
                                [&](float x, float y) {
                                    const float d =
                                        std::abs(sdCircle(x, y, s * 0.5f, s * 0.5f, s * rr)) -
                                        s * 0.035f;
                                    // Only the right-hand arc.
                                    const float ang = std::atan2(y - s * 0.5f, x - s * 0.5f);
                                    // Cuts the ring to about 46 degrees either side of the
                                    // horizontal. The factor turns radians into roughly pixels, so
                                    // the cut ends are softened like other edges.
                                    return std::max(d, (std::abs(ang) - 0.8f) * s * 0.2f);
                                },
                                white);
                        }
                    } else {
                        c.fill(
                            [&](float x, float y) {
                                // The smaller of two distances is the union of both strokes, so
                                // the cross is blended once and its middle gets no heavier. It
                                // starts at 0.62, clear of the cone's end at 0.52.
                                return std::min(sdSegment(x, y, s * 0.62f, s * 0.36f, s * 0.86f,
                                                          s * 0.64f, s * 0.04f),
                                                sdSegment(x, y, s * 0.62f, s * 0.64f, s * 0.86f,
                                                          s * 0.36f, s * 0.04f));
                            },
                            Color{1, 0.45f, 0.4f, 1});
                    }
                    break;
                }
                case Icon::Info:
                    c.fill([&](float x,
                               float y) { return sdCircle(x, y, s * 0.5f, s * 0.27f, s * 0.075f); },
                           white);
                    c.fill(
                        [&](float x, float y) {
                            return sdRoundBox(x, y, s * 0.5f, s * 0.6f, s * 0.065f, s * 0.2f,
                                              s * 0.03f);
                        },
                        white);
                    break;
                case Icon::Check:
                    c.fill(
                        [&](float x, float y) {
                            // Both strokes share the point (0.42, 0.72), where their round ends
                            // form the corner of the tick.
                            return std::min(sdSegment(x, y, s * 0.22f, s * 0.52f, s * 0.42f,
                                                      s * 0.72f, s * 0.07f),
                                            sdSegment(x, y, s * 0.42f, s * 0.72f, s * 0.8f,
                                                      s * 0.3f, s * 0.07f));
                        },
                        white);
                    break;
                case Icon::Cross:
                    c.fill(
                        [&](float x, float y) {
                            return std::min(sdSegment(x, y, s * 0.28f, s * 0.28f, s * 0.72f,
                                                      s * 0.72f, s * 0.07f),
                                            sdSegment(x, y, s * 0.28f, s * 0.72f, s * 0.72f,
                                                      s * 0.28f, s * 0.07f));
                        },
                        white);
                    break;
            }
        });
}

// Has to cover kAvatarCount of art/ui_art.h: avatarSprite passes indexes up to that, and one
// beyond this count would show avatar 0.
int avatarCount() {
    return 16;
}

SpritePtr avatar(int index) {
    // Settled before the name is built, as the name is also the cache key.
    if (index < 0 || index >= avatarCount()) index = 0;
    constexpr int kSize = 80;
    const std::string name = "avatar" + std::to_string(index);
    return cached(name, name.c_str(), kSize * kScale, kSize * kScale, [index](Canvas& c) {
        const float s = static_cast<float>(c.w);
        const float r = s / 2;
        // Distinct grounds: hues spread by the golden ratio.
        const Color ground = hsv(0.07f + index * 0.618034f, 0.55f, 0.85f);
        const Color groundDark = hsv(0.07f + index * 0.618034f, 0.65f, 0.55f);
        const Color skins[5] = {Color::bytes(255, 219, 180), Color::bytes(241, 194, 152),
                                Color::bytes(213, 160, 120), Color::bytes(168, 117, 82),
                                Color::bytes(120, 80, 56)};
        const Color hairs[6] = {Color::bytes(40, 28, 22),   Color::bytes(95, 55, 30),
                                Color::bytes(200, 150, 70), Color::bytes(150, 50, 35),
                                Color::bytes(25, 25, 35),   Color::bytes(120, 90, 70)};
        // Skin repeats every 5 avatars and style every 6, so the pair does not repeat within 30
        // and the 16 avatars all differ in it. The hair colour depends on the index modulo 6 just
        // as the style does, so a style comes with one hair colour: style 0 takes entry 2, style 1
        // entry 1.
        const Color skin = skins[(index * 3 + 1) % 5];
        const Color hair = hairs[(index * 5 + 2) % 6];
        const Color shirt = hsv(0.55f + index * 0.38f, 0.6f, 0.75f);
        // Styles 1, 3 and 5 add hair before the shoulders and head are painted, so it shows only
        // around them; 2 and 4 add it on top afterwards, and 0 has the cap alone.
        const int style = index % 6;

        auto inDisc = [&](float x, float y) { return sdCircle(x, y, r, r, r - 1); };
        c.fill(inDisc, [&](float, float y) { return mix(ground, groundDark, y / s); });
        // Everything else is clipped to the disc.
        auto clip = [&](std::function<float(float, float)> f) {
            // The larger of two distances is the overlap of the shapes. Both functions are
            // captured by value because the returned lambda is used after this call has ended.
            return [f, inDisc](float x, float y) { return std::max(f(x, y), inDisc(x, y)); };
        };
        const float hx = r, hy = s * 0.43f, hr = s * 0.2f;  // the head
        // Hair behind the head.
        if (style == 1)
            c.fill(clip([&](float x, float y) {
                       return sdRoundBox(x, y, hx, hy + s * 0.12f, hr * 1.25f, hr * 1.45f, hr);
                   }),
                   hair);
        if (style == 5)
            c.fill(clip([&](float x, float y) {
                       return sdRoundBox(x, y, hx, hy + s * 0.03f, hr * 1.22f, hr * 1.1f,
                                         hr * 0.8f);
                   }),
                   hair);
        if (style == 3)
            c.fill(clip([&](float x, float y) {
                       return sdEllipse(x, y, hx + hr * 1.2f, hy + hr * 0.6f, hr * 0.38f,
                                        hr * 0.8f);
                   }),
                   hair);
        // Shoulders and neck.
        c.fill(clip([&](float x, float y) {
                   // Centred almost at the bottom of the picture, so only the upper part shows as
                   // shoulders and the disc cuts off the rest.
                   return sdEllipse(x, y, r, s * 0.98f, s * 0.34f, s * 0.3f);
               }),
               shirt);
        // The neck spans 0.56 to 0.72 of the height, bridging the chin at 0.63 and the shoulders
        // at 0.68. It goes over the shirt but under the head, and slightly darker so the chin
        // stands out.
        c.fill(clip([&](float x, float y) {
                   return sdRoundBox(x, y, hx, hy + hr * 1.05f, hr * 0.38f, hr * 0.4f, hr * 0.2f);
               }),
               mix(skin, Color::black(), 0.08f));
        // The head.
        c.fill(clip([&](float x, float y) { return sdEllipse(x, y, hx, hy, hr * 0.92f, hr); }),
               skin);
        // Hair on top.
        auto cap = [&](float x, float y) {
            const float top = sdEllipse(x, y, hx, hy - hr * 0.18f, hr * 1.02f, hr * 0.92f);
            // Rows grow downwards, so this is negative above the brow line and the maximum cuts
            // off the lower part of the ellipse.
            return std::max(top, y - (hy - hr * 0.25f));  // above the brow
        };
        c.fill(clip(cap), hair);
        if (style == 2)
            c.fill(clip([&](float x, float y) {
                       return sdCircle(x, y, hx, hy - hr * 1.15f, hr * 0.42f);
                   }),
                   hair);
        if (style == 4)
            for (int k = 0; k < 7; ++k) {
                // Seven curls from 9 to 171 degrees, left to right over the head; k 3 gives 90
                // degrees, the crown. The division has to be in floats, or all but the last curl
                // would fall on the first angle.
                const float a = 3.14159f * (0.05f + k / 6.f * 0.9f);
                const float cx = hx - std::cos(a) * hr * 0.95f, cy = hy - std::sin(a) * hr * 0.8f;
                c.fill(clip([&](float x, float y) { return sdCircle(x, y, cx, cy, hr * 0.32f); }),
                       hair);
            }
        // Eyes, cheeks and a smile.
        const Color eye = Color::bytes(45, 35, 35);
        // Eyes, cheeks and mouth lie well inside the head, so they need no clipping to the disc.
        for (float side : {-1.f, 1.f}) {
            c.fill(
                [&](float x, float y) {
                    return sdEllipse(x, y, hx + side * hr * 0.38f, hy + hr * 0.08f, hr * 0.09f,
                                     hr * 0.12f);
                },
                eye);
            c.fill(
                [&](float x, float y) {
                    return sdCircle(x, y, hx + side * hr * 0.55f, hy + hr * 0.38f, hr * 0.12f);
                },
                Color(1, 0.45f, 0.45f, 0.35f));
        }
        c.fill(
            [&](float x, float y) {
                // A thin ring around a point below the head's centre, of which only the part under
                // the cut is kept, leaving a curve that turns up at both ends.
                const float d =
                    std::abs(sdCircle(x, y, hx, hy + hr * 0.22f, hr * 0.36f)) - hr * 0.05f;
                return std::max(d, (hy + hr * 0.42f) - y);  // the lower arc only
            },
            Color::bytes(170, 70, 70));
    });
}

}  // namespace rummy::ui
