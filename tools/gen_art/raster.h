#pragma once
// A small vector rasteriser for the generated art: paths of lines and Bezier curves, filled into
// coverage masks (16 sub-rows per pixel, exact coverage along each sub-row), composited onto a
// premultiplied float canvas. Deterministic: no threads, no randomness.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // straight alpha, 0..1
};

Color rgb(uint32_t hex, float alpha = 1);
Color mix(Color a, Color b, float t);
Color lighten(Color c, float t);  // towards white
Color darken(Color c, float t);   // towards black
Color withAlpha(Color c, float a);

struct Vec {
    float x = 0, y = 0;
};

// x' = a x + c y + e, y' = b x + d y + f
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec apply(Vec p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This transform first, then `next`.
    Affine then(const Affine& next) const;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine scale(float s) { return scale(s, s); }
    static Affine rotate(float radians);
    // Unit shape centred on the origin → size × size at (cx, cy), optionally turned half a turn.
    static Affine place(float cx, float cy, float size, bool upsideDown = false);
};

struct Poly {
    std::vector<Vec> pts;
    bool closed = false;
};

class Path {
  public:
    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& quadTo(float cx, float cy, float x, float y);
    Path& cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& close();

    // Closed shapes. `cw` picks the winding so shapes can punch holes under the non-zero rule.
    Path& addEllipse(float cx, float cy, float rx, float ry, bool cw = true);
    Path& addCircle(float cx, float cy, float r, bool cw = true) {
        return addEllipse(cx, cy, r, r, cw);
    }
    Path& addRect(float x, float y, float w, float h, bool cw = true);
    Path& addRoundRect(float x, float y, float w, float h, float r, bool cw = true);
    Path& addPolygon(const std::vector<Vec>& pts);
    Path& append(const Path& other, const Affine& t = {});

    Path transformed(const Affine& t) const;
    Path reversed() const;  // every sub-path with its direction turned round
    std::vector<Poly> flatten(float tolerance = 0.1f) const;
    bool empty() const { return cmds_.empty(); }

  private:
    enum Kind { kMove, kLine, kQuad, kCubic, kClose };
    struct Cmd {
        Kind k;
        Vec p[3];
    };
    std::vector<Cmd> cmds_;
};

// Coverage 0..1 over a pixel rectangle of a canvas.
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> v;

    Mask() = default;
    Mask(int x0_, int y0_, int w_, int h_) : x0(x0_), y0(y0_), w(w_), h(h_), v(size_t(w_) * h_) {}
    float at(int x, int y) const {
        x -= x0;
        y -= y0;
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return v[size_t(y) * w + x];
    }
    float& cell(int lx, int ly) { return v[size_t(ly) * w + lx]; }
    bool empty() const { return w <= 0 || h <= 0; }
};

enum class FillRule { NonZero, EvenOdd };

// Masks are clipped to the canvas rectangle [0, cw) × [0, ch).
Mask fillMask(const Path& devicePath, int cw, int ch, FillRule rule = FillRule::NonZero);
Mask strokeMask(const Path& devicePath, float width, int cw, int ch);
// Strokes along dashes of `on` pixels with gaps of `off` pixels.
Mask dashMask(const Path& devicePath, float width, float on, float off, int cw, int ch);
Mask blurMask(const Mask& m, int radius, int cw, int ch);  // three box passes ≈ gaussian
Mask shifted(const Mask& m, int dx, int dy);
Mask intersect(const Mask& a, const Mask& b);    // a ∩ b, over a's rectangle
Mask subtract(const Mask& a, const Mask& b);     // a − b, over a's rectangle
Mask rotated180(const Mask& m, int cw, int ch);  // the half turn about the canvas centre

using Paint = std::function<Color(float x, float y)>;

class Canvas {
  public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    void fill(const Mask& m, Color c, float opacity = 1);
    void fill(const Mask& m, const Paint& paint, float opacity = 1);
    void fillAll(const Paint& paint);
    // Keeps only what lies inside the mask (shapes with transparent corners).
    void clipTo(const Mask& m);
    // Draws `src` scaled into the rectangle (x, y, dw, dh) with area averaging.
    void draw(const Canvas& src, float x, float y, float dw, float dh, float opacity = 1);
    Canvas rotated180() const;

    // Straight-alpha RGBA bytes, row by row.
    std::vector<uint8_t> rgba8() const;
    const float* px(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }

  private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

// Convenience: fill a device path straight onto a canvas.
void fillPath(Canvas& cv, const Path& p, Color c, float opacity = 1,
              FillRule rule = FillRule::NonZero);
void fillPath(Canvas& cv, const Path& p, const Paint& paint, float opacity = 1,
              FillRule rule = FillRule::NonZero);
void strokePath(Canvas& cv, const Path& p, float width, Color c, float opacity = 1);
// A soft glow: the mask blurred by `radius`, drawn in `c`.
void glow(Canvas& cv, const Mask& m, int radius, Color c, float opacity = 1);

// Deterministic value noise in [0, 1) from integer lattice hashing.
float hashNoise(int x, int y, uint32_t seed);
float valueNoise(float x, float y, uint32_t seed);  // smooth, period-free
float fbm(float x, float y, uint32_t seed, int octaves);

}  // namespace art
