/*
 * Turns vector outlines into pixels on the CPU. A Path records drawing commands, flatten() turns
 * them into polylines, and fillMask() sweeps their edges into a Mask of per-pixel coverage that
 * Canvas::fill() blends over the premultiplied pixels. Strokes and dashes take the same route:
 * they are first widened into overlapping polygons and then filled under the non-zero rule, so
 * winding direction matters throughout. Masks can be blurred, shifted or combined between those
 * two steps, and they carry their own origin in canvas coordinates. The noise functions at the end
 * depend only on their arguments and share no state with the rest.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr int kSubRows = 16;
constexpr float kKappa = 0.5522847498f;  // circle quadrant by one cubic

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float dist(Vec a, Vec b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// One polygon side, stored top to bottom whichever way it was drawn. The drawn direction survives
// in dir (+1 down, -1 up), which the winding count needs; dxdy is the change in x per unit of y.
struct Edge {
    float x0, y0, x1, y1;  // y0 < y1
    float dxdy;
    int dir;
};

// Adds the span [xa, xb) with weight `wgt` into a row of `n` pixels starting at `ox`.
void addSpan(std::vector<float>& row, int n, int ox, float xa, float xb, float wgt) {
    // Moves the span into row coordinates and clips it there, so the writes below stay inside the
    // n pixels.
    float a = std::max(xa - ox, 0.0f), b = std::min(xb - ox, float(n));
    if (b <= a) return;
    int ia = int(a), ib = int(b);
    if (ia == ib) {
        row[ia] += (b - a) * wgt;
        return;
    }
    // With ox = 10, the span [11.25, 13.5) becomes [1.25, 3.5): pixel 1 gets 0.75, pixel 2 gets 1
    // and pixel 3 gets 0.5, each times wgt.
    row[ia] += (ia + 1 - a) * wgt;
    for (int i = ia + 1; i < ib; ++i) row[i] += wgt;
    // When the span was clipped at the right edge, b equals n and there is no partial pixel left
    // to add.
    if (ib < n) row[ib] += (b - ib) * wgt;
}

// Appends points for t > 0 only; p0 must already be the last point in `out`, otherwise the curve
// loses its start.
void flattenQuad(std::vector<Vec>& out, Vec p0, Vec c, Vec p1, float tol) {
    float len = dist(p0, c) + dist(c, p1);
    // The step count grows with the square root of the control polygon's length: length 100 at
    // tolerance 0.1 gives sqrt(1000) * 0.6 = 18.97, so 19 segments.
    int n = std::clamp(int(std::ceil(std::sqrt(len / tol) * 0.6f)), 2, 256);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
                       u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
}

// Like flattenQuad, this leaves p0 to the caller. A quarter circle of radius 10 has a control
// polygon about 17.4 long, which at tolerance 0.1 gives sqrt(174) * 0.7 = 9.2, so 10 segments.
void flattenCubic(std::vector<Vec>& out, Vec p0, Vec c1, Vec c2, Vec p1, float tol) {
    float len = dist(p0, c1) + dist(c1, c2) + dist(c2, p1);
    int n = std::clamp(int(std::ceil(std::sqrt(len / tol) * 0.7f)), 2, 512);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        float a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * c1.x + cc * c2.x + d * p1.x,
                       a * p0.y + b * c1.y + cc * c2.y + d * p1.y});
    }
}

// Shoelace sum, with the last point joined back to the first. The square (0,0), (1,0), (1,1),
// (0,1) gives +1, so positive means clockwise on a y-down canvas.
float signedArea(const std::vector<Vec>& p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec& a = p[i];
        const Vec& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

// Quads along every segment and discs at the corners, all wound the same way so that the
// non-zero rule unites them.
Path strokeOutline(const std::vector<Poly>& polys, float width) {
    Path out;
    float hw = width * 0.5f;
    for (const Poly& poly : polys) {
        const auto& p = poly.pts;
        // Must come before the segment count, because n - 1 on an unsigned zero would wrap to a
        // huge number.
        if (p.empty()) continue;
        size_t n = p.size();
        size_t segs = poly.closed ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            Vec a = p[i], b = p[(i + 1) % n];
            float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            // A zero-length segment has no direction, and dividing by len would fail. An open line
            // of two equal points still shows as a dot, because both of its ends get discs.
            if (len < 1e-6f) continue;
            float nx = -dy / len * hw, ny = dx / len * hw;
            std::vector<Vec> q = {{a.x + nx, a.y + ny},
                                  {b.x + nx, b.y + ny},
                                  {b.x - nx, b.y - ny},
                                  {a.x - nx, a.y - ny}};
            // Overlapping pieces of opposite winding would cancel to zero and leave holes under
            // the non-zero rule, so each quad is turned to positive area.
            if (signedArea(q) < 0) std::reverse(q.begin(), q.end());
            out.addPolygon(q);
        }
        for (size_t i = 0; i < n; ++i) {
            bool end = !poly.closed && (i == 0 || i == n - 1);
            bool corner = false;
            // Interior points of an open line and all points of a closed one have two neighbours
            // to compare. Discs go only on real turns, so the many shallow joints of a flattened
            // curve don't each add a circle.
            if (!end && n >= 3) {
                Vec a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
                float ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
                float lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
                if (lu > 1e-6f && lv > 1e-6f) {
                    float cosang = (ux * vx + uy * vy) / (lu * lv);
                    corner = cosang < 0.985f;  // turns of more than about 10 degrees
                }
            }
            // Positive winding (signedArea > 0) is what the quads above use; circles drawn with
            // cw=true come out positive in the y-down frame.
            if (end || corner) out.addCircle(p[i].x, p[i].y, hw, true);
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- colours

Color rgb(uint32_t hex, float alpha) {
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xFF8000 gives (1,
    // 0.502, 0). Higher bits are ignored, and alpha comes only from the second argument.
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

// t is not clamped, so values outside 0..1 extrapolate past a or b.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color lighten(Color c, float t) {
    // The target colour carries c's own alpha, so the mix leaves transparency unchanged.
    return mix(c, {1, 1, 1, c.a}, t);
}
Color darken(Color c, float t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// ---------------------------------------------------------------- transforms

Affine Affine::then(const Affine& n) const {
    // Order matters: scale(2) then translate(10, 0) takes x = 1 to 12, while the reverse order
    // takes it to 22.
    return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
            n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
}

Affine Affine::rotate(float r) {
    float cs = std::cos(r), sn = std::sin(r);
    // A positive angle turns +x towards +y, which looks clockwise on a y-down canvas.
    return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::place(float cx, float cy, float size, bool upsideDown) {
    // Negating both axes is a half turn, not a mirror image, so winding direction is preserved.
    Affine t = scale(upsideDown ? -size : size);
    return t.then(translate(cx, cy));
}

// ---------------------------------------------------------------- paths

Path& Path::moveTo(float x, float y) {
    // Only records the command. flatten() starts a polyline when something is drawn, so a move
    // with nothing after it leaves no trace.
    cmds_.push_back({kMove, {{x, y}}});
    return *this;
}
Path& Path::lineTo(float x, float y) {
    cmds_.push_back({kLine, {{x, y}}});
    return *this;
}
Path& Path::quadTo(float cx, float cy, float x, float y) {
    cmds_.push_back({kQuad, {{cx, cy}, {x, y}}});
    return *this;
}
Path& Path::cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    cmds_.push_back({kCubic, {{c1x, c1y}, {c2x, c2y}, {x, y}}});
    return *this;
}
Path& Path::close() {
    cmds_.push_back({kClose, {}});
    return *this;
}

Path& Path::addEllipse(float cx, float cy, float rx, float ry, bool cw) {
    // Distance of the control points from the axis points, one per axis. Flipping the sign s
    // mirrors the vertical offsets, which reverses the direction of travel while the start point
    // stays the same.
    float kx = rx * kKappa, ky = ry * kKappa;
    float s = cw ? 1.0f : -1.0f;  // cw in the y-down frame: right → bottom → left → top
    moveTo(cx + rx, cy);
    cubicTo(cx + rx, cy + s * ky, cx + kx, cy + s * ry, cx, cy + s * ry);
    cubicTo(cx - kx, cy + s * ry, cx - rx, cy + s * ky, cx - rx, cy);
    cubicTo(cx - rx, cy - s * ky, cx - kx, cy - s * ry, cx, cy - s * ry);
    cubicTo(cx + kx, cy - s * ry, cx + rx, cy - s * ky, cx + rx, cy);
    return close();
}

Path& Path::addRect(float x, float y, float w, float h, bool cw) {
    if (cw) {
        moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h);
    } else {
        moveTo(x, y).lineTo(x, y + h).lineTo(x + w, y + h).lineTo(x + w, y);
    }
    return close();
}

Path& Path::addRoundRect(float x, float y, float w, float h, float r, bool cw) {
    // Limits the radius to half the shorter side so opposite corners cannot overlap: a 20 by 10
    // rectangle asked for r = 8 gets 5.
    r = std::min(r, std::min(w, h) * 0.5f);
    if (r <= 0) return addRect(x, y, w, h, cw);
    // Here k is measured from the rectangle's corner to the control point, about 0.448 r, not from
    // the start of the arc.
    float k = r * (1 - kKappa);
    Path p;
    p.moveTo(x + r, y);
    p.lineTo(x + w - r, y);
    p.cubicTo(x + w - k, y, x + w, y + k, x + w, y + r);
    p.lineTo(x + w, y + h - r);
    p.cubicTo(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
    p.lineTo(x + r, y + h);
    p.cubicTo(x + k, y + h, x, y + h - k, x, y + h - r);
    p.lineTo(x, y + r);
    p.cubicTo(x, y + k, x + k, y, x + r, y);
    p.close();
    // The counter-clockwise form passes through reversed() and is therefore stored as short
    // straight lines; enlarging it later can make the facets visible.
    return append(cw ? p : p.reversed());
}

Path& Path::addPolygon(const std::vector<Vec>& pts) {
    if (pts.empty()) return *this;
    moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) lineTo(pts[i].x, pts[i].y);
    return close();
}

Path& Path::append(const Path& other, const Affine& t) {
    for (Cmd c : other.cmds_) {
        // Transforms all three slots, including those the command doesn't use, since flatten()
        // reads only the ones that belong to its kind.
        for (Vec& p : c.p) p = t.apply(p);
        cmds_.push_back(c);
    }
    return *this;
}

Path Path::transformed(const Affine& t) const {
    Path p;
    p.append(*this, t);
    return p;
}

Path Path::reversed() const {
    // Flattening first keeps this simple; it is only used on shapes that are about to be filled.
    Path out;
    for (const Poly& poly : flatten(0.05f)) {
        std::vector<Vec> r(poly.pts.rbegin(), poly.pts.rend());
        // addPolygon closes what it adds, so an open sub-path comes back closed. Filling is
        // unaffected, but a stroke of the result would include the closing side.
        out.addPolygon(r);
    }
    return out;
}

// Walks the commands with a pen position `cur` and the sub-path's start. A curve's tolerance
// affects only its number of segments; straight lines pass through unchanged.
std::vector<Poly> Path::flatten(float tol) const {
    std::vector<Poly> out;
    Vec cur{}, start{};
    bool fresh = true;  // the next drawing command starts a new sub-path at `cur`
    // Opens a polyline lazily, seeded with the pen position. It must be called before `cur` moves
    // on, or the first point of the sub-path would be wrong.
    auto current = [&]() -> std::vector<Vec>& {
        if (fresh) {
            out.push_back({});
            out.back().pts.push_back(cur);
            fresh = false;
        }
        return out.back().pts;
    };
    for (const Cmd& c : cmds_) {
        switch (c.k) {
            case kMove:
                cur = start = c.p[0];
                fresh = true;
                break;
            case kLine:
                current().push_back(c.p[0]);
                cur = c.p[0];
                break;
            case kQuad:
                flattenQuad(current(), cur, c.p[0], c.p[1], tol);
                cur = c.p[1];
                break;
            case kCubic:
                flattenCubic(current(), cur, c.p[0], c.p[1], c.p[2], tol);
                cur = c.p[2];
                break;
            case kClose:
                // A close with nothing drawn since the last move or close has no polyline to mark,
                // and must not touch the one before it.
                if (!fresh) {
                    auto& pts = out.back().pts;
                    // Shapes such as addEllipse end exactly where they began. Dropping the
                    // repeated point keeps a zero-length side out of the stroke code, which would
                    // otherwise miss a corner at the seam.
                    if (pts.size() > 1 && dist(pts.front(), pts.back()) < 1e-4f) pts.pop_back();
                    out.back().closed = true;
                }
                // Drawing that continues after a close without a new move begins at the closed
                // sub-path's start point.
                cur = start;
                fresh = true;
                break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- masks

Mask fillMask(const Path& path, int cw, int ch, FillRule rule) {
    std::vector<Poly> polys = path.flatten(0.1f);
    std::vector<Edge> edges;
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (const Poly& poly : polys) {
        const auto& p = poly.pts;
        size_t n = p.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {  // every sub-path is filled as if closed
            Vec a = p[i], b = p[(i + 1) % n];
            minx = std::min(minx, a.x);
            maxx = std::max(maxx, a.x);
            miny = std::min(miny, a.y);
            maxy = std::max(maxy, a.y);
            // Horizontal sides cross no sample line and would divide by zero in dxdy. They are
            // skipped only after their points have widened the bounds.
            if (a.y == b.y) continue;
            int dir = b.y > a.y ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            edges.push_back({a.x, a.y, b.x, b.y, (b.x - a.x) / (b.y - a.y), dir});
        }
    }
    int ix0 = std::max(0, int(std::floor(minx))), ix1 = std::min(cw, int(std::ceil(maxx)));
    int iy0 = std::max(0, int(std::floor(miny))), iy1 = std::min(ch, int(std::ceil(maxy)));
    // A shape that lies wholly outside the canvas yields an empty mask, on which the fill loops do
    // nothing.
    if (edges.empty() || ix1 <= ix0 || iy1 <= iy0) return {};
    Mask m(ix0, iy0, ix1 - ix0, iy1 - iy0);
    // Sorting by top lets the sweep admit edges with a single index that only moves forward.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    std::vector<float> row(m.w + 1);
    // Points into `edges`, so that vector must not grow or be reordered once the sweep has begun.
    std::vector<const Edge*> active;
    std::vector<std::pair<float, int>> xs;
    size_t next = 0;
    const float wgt = 1.0f / kSubRows;
    for (int py = iy0; py < iy1; ++py) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int s = 0; s < kSubRows; ++s) {
            // Samples each sub-row at its centre: in pixel row 5 the sixteen lines run from
            // 5.03125 to 5.96875.
            float sy = py + (s + 0.5f) / kSubRows;
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
            xs.clear();
            size_t keep = 0;
            for (const Edge* e : active) {
                // An edge covers y0 <= sy < y1. With this half-open range a vertex shared by two
                // stacked edges is counted once, not twice, which would upset the winding.
                if (e->y1 <= sy) continue;
                // Compacts the list in place; `keep` is at most the index being read, so no unread
                // entry is overwritten.
                active[keep++] = e;
                if (e->y0 <= sy) xs.push_back({e->x0 + (sy - e->y0) * e->dxdy, e->dir});
            }
            active.resize(keep);
            if (xs.empty()) continue;
            std::sort(xs.begin(), xs.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            // Running left to right across two nested shapes of the same direction, wind goes 0,
            // 1, 2, 1, 0. NonZero gives one span between the outer crossings, while EvenOdd gives
            // two and leaves the inner shape empty.
            int wind = 0;
            float xa = 0;
            for (const auto& [x, dir] : xs) {
                bool was = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
                wind += dir;
                bool is = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
                if (!was && is) xa = x;
                if (was && !is) addSpan(row, m.w, ix0, xa, x, wgt);
            }
        }
        float* dst = &m.v[size_t(py - iy0) * m.w];
        // The spans of one sub-row don't overlap and the weights add up to 1, so the clamp only
        // absorbs rounding.
        for (int i = 0; i < m.w; ++i) dst[i] = clamp01(row[i]);
    }
    return m;
}

Mask strokeMask(const Path& path, float width, int cw, int ch) {
    // Relies on fillMask's default non-zero rule; even-odd would punch holes wherever the
    // outline's quads and discs overlap.
    return fillMask(strokeOutline(path.flatten(0.1f), width), cw, ch);
}

// Cuts each flattened sub-path into short open polylines and strokes those. Each dash gets round
// ends that reach width / 2 into the gaps: on = 6, off = 4, width = 2 shows marks 8 long with gaps
// of 2. Neither length may be negative and at least one must be above zero, or the walk makes no
// progress.
Mask dashMask(const Path& path, float width, float on, float off, int cw, int ch) {
    std::vector<Poly> dashes;
    for (const Poly& poly : path.flatten(0.1f)) {
        std::vector<Vec> pts = poly.pts;
        // Repeats the first point so the closing side is walked like the others.
        if (poly.closed && !pts.empty()) pts.push_back(pts.front());
        float phase = 0;  // distance walked inside the current on+off period
        Poly cur;
        bool drawing = true;
        cur.pts.push_back(pts.empty() ? Vec{} : pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) {
            Vec a = pts[i - 1], b = pts[i];
            float len = dist(a, b), t = 0;
            while (len - t > 1e-6f) {
                // With on = 4 and off = 3, a segment of length 10 gives a dash 0 to 4, a gap 4 to
                // 7 and a dash from 7 to 10. That dash has phase 3 at the corner and continues for
                // 1 more on the next segment.
                float left = (drawing ? on : off) - phase;
                float step = std::min(left, len - t);
                t += step;
                phase += step;
                Vec p{a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len};
                // The segment's end is added too when a dash runs past it, so dashes bend round
                // corners.
                if (drawing) cur.pts.push_back(p);
                if (phase >= (drawing ? on : off) - 1e-6f) {
                    if (drawing && cur.pts.size() > 1) dashes.push_back(cur);
                    drawing = !drawing;
                    // phase restarts at each switch, so it measures progress within the current
                    // dash or gap alone.
                    phase = 0;
                    cur.pts.assign(1, p);
                }
            }
        }
        // Keeps a last dash that the end of the path cut short.
        if (drawing && cur.pts.size() > 1) dashes.push_back(cur);
    }
    return fillMask(strokeOutline(dashes, width), cw, ch);
}

Mask blurMask(const Mask& src, int r, int cw, int ch) {
    if (src.empty() || r <= 0) return src;
    // Each of the three passes spreads coverage by r pixels, so the result can reach 3r beyond the
    // source.
    int pad = 3 * r;
    int x0 = std::max(0, src.x0 - pad), y0 = std::max(0, src.y0 - pad);
    int x1 = std::min(cw, src.x0 + src.w + pad), y1 = std::min(ch, src.y0 + src.h + pad);
    Mask m(x0, y0, x1 - x0, y1 - y0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.cell(x, y) = src.at(x + x0, y + y0);
    std::vector<float> line(std::max(m.w, m.h)), acc(std::max(m.w, m.h) + 1);
    float inv = 1.0f / (2 * r + 1);
    // Box average by running sums: acc[i] holds the total of the first i values, so a window costs
    // one subtraction whatever the radius. For r = 2 the window is five wide. Near the ends it is
    // cut short but still divided by five, so whatever lies outside counts as zero.
    auto pass = [&](int n, auto get, auto set) {
        acc[0] = 0;
        for (int i = 0; i < n; ++i) acc[i + 1] = acc[i] + get(i);
        for (int i = 0; i < n; ++i) {
            int a = std::max(0, i - r), b = std::min(n, i + r + 1);
            set(i, (acc[b] - acc[a]) * inv);
        }
    };
    for (int it = 0; it < 3; ++it) {
        for (int y = 0; y < m.h; ++y) {
            float* rowp = &m.v[size_t(y) * m.w];
            pass(
                m.w, [&](int i) { return rowp[i]; }, [&](int i, float v) { line[i] = v; });
            std::copy(line.begin(), line.begin() + m.w, rowp);
        }
        for (int x = 0; x < m.w; ++x) {
            pass(
                m.h, [&](int i) { return m.v[size_t(i) * m.w + x]; },
                [&](int i, float v) { line[i] = v; });
            for (int i = 0; i < m.h; ++i) m.v[size_t(i) * m.w + x] = line[i];
        }
    }
    return m;
}

Mask shifted(const Mask& m, int dx, int dy) {
    // Only the origin moves. The result may stick out of the canvas, even to negative coordinates;
    // both Canvas::fill overloads skip the outside part.
    Mask r = m;
    r.x0 += dx;
    r.y0 += dy;
    return r;
}

Mask intersect(const Mask& a, const Mask& b) {
    // Multiplies coverages, so two half-covered pixels give 0.25. Where b has no pixels, at()
    // returns 0 and the result is cleared.
    Mask m = a;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.cell(x, y) *= b.at(x + m.x0, y + m.y0);
    return m;
}

Mask subtract(const Mask& a, const Mask& b) {
    // Outside b's rectangle at() returns 0, so a is kept unchanged there.
    Mask m = a;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.cell(x, y) *= 1 - b.at(x + m.x0, y + m.y0);
    return m;
}

Mask rotated180(const Mask& m, int cw, int ch) {
    // On a canvas 100 wide, a mask at x0 = 10 with w = 20 moves to x0 = 70. Reversing the
    // row-major values then flips both axes at once.
    Mask r(cw - (m.x0 + m.w), ch - (m.y0 + m.h), m.w, m.h);
    std::reverse_copy(m.v.begin(), m.v.end(), r.v.begin());
    return r;
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}

void Canvas::fill(const Mask& m, Color c, float opacity) {
    // The common case, without a call per pixel.
    for (int ly = 0; ly < m.h; ++ly) {
        int y = ly + m.y0;
        if (y < 0 || y >= h_) continue;
        const float* cov = &m.v[size_t(ly) * m.w];
        // The pointer starts at the first visible column and lx at the matching mask column. For
        // x0 = -3 these are 0 and 3; the two must change together.
        float* d = &px_[(size_t(y) * w_ + std::max(0, m.x0)) * 4];
        for (int lx = std::max(0, -m.x0); lx < m.w && lx + m.x0 < w_; ++lx, d += 4) {
            // The colour has straight alpha, so it is multiplied by a here and blended over pixels
            // that are already premultiplied. Alpha 0.8 at coverage 0.5 gives a = 0.4, leaving 0.6
            // of what was below.
            float a = clamp01(c.a * cov[lx] * opacity);
            float k = 1 - a;
            d[0] = c.r * a + d[0] * k;
            d[1] = c.g * a + d[1] * k;
            d[2] = c.b * a + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

void Canvas::fill(const Mask& m, const Paint& paint, float opacity) {
    for (int ly = 0; ly < m.h; ++ly) {
        int y = ly + m.y0;
        if (y < 0 || y >= h_) continue;
        for (int lx = 0; lx < m.w; ++lx) {
            int x = lx + m.x0;
            if (x < 0 || x >= w_) continue;
            float cov = m.v[size_t(ly) * m.w + lx] * opacity;
            if (cov <= 0) continue;
            // The paint gets the pixel's centre in canvas coordinates, not mask coordinates, so a
            // pattern stays in place when the mask moves. It is not called for uncovered pixels.
            Color c = paint(x + 0.5f, y + 0.5f);
            float a = clamp01(c.a * cov);
            float* d = &px_[(size_t(y) * w_ + x) * 4];
            float k = 1 - a;
            d[0] = c.r * a + d[0] * k;
            d[1] = c.g * a + d[1] * k;
            d[2] = c.b * a + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

void Canvas::fillAll(const Paint& paint) {
    Mask m(0, 0, w_, h_);
    std::fill(m.v.begin(), m.v.end(), 1.0f);
    fill(m, paint);
}

void Canvas::clipTo(const Mask& m) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float k = m.at(x, y);
            float* d = &px_[(size_t(y) * w_ + x) * 4];
            // Scales colour along with alpha, as premultiplied pixels require. Pixels outside the
            // mask's rectangle get k = 0 and are cleared.
            for (int i = 0; i < 4; ++i) d[i] *= k;
        }
}

// Maps each destination pixel back to a source rectangle and averages it by overlap area; dw and
// dh must be above zero. Averaging premultiplied values keeps the colour of transparent pixels
// from bleeding into the edges.
void Canvas::draw(const Canvas& src, float x, float y, float dw, float dh, float opacity) {
    float sx = src.w_ / dw, sy = src.h_ / dh;  // source pixels per destination pixel
    int dx0 = std::max(0, int(std::floor(x))), dy0 = std::max(0, int(std::floor(y)));
    int dx1 = std::min(w_, int(std::ceil(x + dw))), dy1 = std::min(h_, int(std::ceil(y + dh)));
    for (int py = dy0; py < dy1; ++py) {
        float ya = (py - y) * sy, yb = (py + 1 - y) * sy;
        ya = std::max(ya, 0.0f);
        yb = std::min(yb, float(src.h_));
        if (yb <= ya) continue;
        for (int qx = dx0; qx < dx1; ++qx) {
            float xa = std::max((qx - x) * sx, 0.0f),
                  xb = std::min((qx + 1 - x) * sx, float(src.w_));
            if (xb <= xa) continue;
            float acc[4] = {0, 0, 0, 0};
            for (int j = int(ya); j < int(std::ceil(yb)); ++j) {
                // Overlap of source row j with [ya, yb): for 0.5 to 2.0, row 0 weighs 0.5 and row
                // 1 weighs 1.
                float wy = std::min(yb, j + 1.0f) - std::max(ya, float(j));
                for (int i = int(xa); i < int(std::ceil(xb)); ++i) {
                    float wx = std::min(xb, i + 1.0f) - std::max(xa, float(i));
                    const float* s = src.px(i, j);
                    for (int c = 0; c < 4; ++c) acc[c] += s[c] * wx * wy;
                }
            }
            // The mean of the source region, times the share of this pixel the image covers.
            float fx = std::min(float(qx + 1), x + dw) - std::max(float(qx), x);
            float fy = std::min(float(py + 1), y + dh) - std::max(float(py), y);
            float k = opacity * clamp01(fx) * clamp01(fy) / ((xb - xa) * (yb - ya));
            float* d = &px_[(size_t(py) * w_ + qx) * 4];
            float a = acc[3] * k;
            for (int c = 0; c < 4; ++c) d[c] = acc[c] * k + d[c] * (1 - a);
        }
    }
}

Canvas Canvas::rotated180() const {
    Canvas r(w_, h_);
    size_t n = size_t(w_) * h_;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) r.px_[i * 4 + c] = px_[(n - 1 - i) * 4 + c];
    return r;
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < size_t(w_) * h_; ++i) {
        const float* p = &px_[i * 4];
        float a = clamp01(p[3]);
        uint8_t* o = &out[i * 4];
        // Fully transparent pixels have no colour to recover, and dividing by their alpha would
        // fail.
        if (a <= 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        float inv = 255 / a;
        // Undoes the premultiplication and rounds: 0.25 at alpha 0.5 becomes 127.5, stored as 128.
        // The limit comes before adding 0.5, so the cast cannot exceed 255.
        for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::min(255.0f, p[c] * inv) + 0.5f);
        o[3] = uint8_t(a * 255 + 0.5f);
    }
    return out;
}

void fillPath(Canvas& cv, const Path& p, Color c, float opacity, FillRule rule) {
    cv.fill(fillMask(p, cv.width(), cv.height(), rule), c, opacity);
}

void fillPath(Canvas& cv, const Path& p, const Paint& paint, float opacity, FillRule rule) {
    cv.fill(fillMask(p, cv.width(), cv.height(), rule), paint, opacity);
}

void strokePath(Canvas& cv, const Path& p, float width, Color c, float opacity) {
    // The whole stroke is one mask blended once, so a translucent line doesn't darken where its
    // segments overlap.
    cv.fill(strokeMask(p, width, cv.width(), cv.height()), c, opacity);
}

void glow(Canvas& cv, const Mask& m, int radius, Color c, float opacity) {
    // Draws only the blurred shape; m itself is not painted on top. With a radius of 0 or less the
    // mask is drawn unblurred.
    cv.fill(blurMask(m, radius, cv.width(), cv.height()), c, opacity);
}

// ---------------------------------------------------------------- noise

float hashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps in a defined way, so negative coordinates hash as well as positive
    // ones.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, so the largest result stays below 1.
    return (h & 0xffffff) / float(0x1000000);
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor, unlike a plain cast, keeps cells continuous below zero: x = -0.25 lies in cell -1
    // with fx = 0.75.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothstep weights have zero slope at both ends, which hides creases at cell borders: fx =
    // 0.25 gives 0.156.
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
    float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed and so its own lattice values, at about twice the frequency
        // and half the strength of the one before.
        sum += valueNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed strengths (0.875 for three octaves) keeps the range independent of
    // the octave count, which must be at least 1.
    return sum / norm;
}

}  // namespace art
