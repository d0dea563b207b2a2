/*
 * Carries out the rotation and matrix arithmetic behind the value types, taking and returning
 * angles in degrees while the trigonometry runs in radians. trs() packs position, rotation and
 * scale into one matrix, products chain such matrices from parent to child, and inverse() leads
 * back to local space. The rotation formulas expect unit quaternions.
 */
#include "engine/math.h"

namespace eng {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
}

// The rightmost factor acts first, hence qz at the end. For example, (0, 0, 90) gives z and w of
// about 0.707, which turns the x axis onto the y axis.
Quat Quat::euler(float xd, float yd, float zd) {
    const float cx = std::cos(xd * kDeg / 2), sx = std::sin(xd * kDeg / 2);
    const float cy = std::cos(yd * kDeg / 2), sy = std::sin(yd * kDeg / 2);
    const float cz = std::cos(zd * kDeg / 2), sz = std::sin(zd * kDeg / 2);
    Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): rotation order z, x, y.
    auto norm = [](float d) {
        d = std::fmod(d, 360.f);
        return d < 0 ? d + 360.f : d;
    };
    const float sinx = 2 * (w * x - y * z);
    float ex, ey, ez;
    // With x near 90 or -90 degrees, the y and z turns share one axis and cannot be told apart, so
    // z becomes 0 and y takes the whole turn.
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(90.f, sinx);
        ez = 0;
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) / kDeg;
    } else {
        ex = std::asin(sinx) / kDeg;
        ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) / kDeg;
        ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) / kDeg;
    }
    return {norm(ex), norm(ey), norm(ez)};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // For nearly equal rotations sin(th) approaches 0, so linear weights avoid dividing by it; the
    // normalisation below restores unit length.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float th = std::acos(d), s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float n = std::sqrt(dot(r, r));
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

float Quat::angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q alike. Rounding can push d above 1, where acos() would
    // give NaN.
    const float d = std::fabs(dot(a, b));
    return d >= 1 ? 0.f : 2 * std::acos(d) / kDeg;
}

Affine Affine::trs(Vec3 t, const Quat& q, Vec3 s) {
    Affine a;
    const Vec3 cx = q.rotate({s.x, 0, 0}), cy = q.rotate({0, s.y, 0}), cz = q.rotate({0, 0, s.z});
    a.m[0][0] = cx.x; a.m[0][1] = cy.x; a.m[0][2] = cz.x; a.m[0][3] = t.x;
    a.m[1][0] = cx.y; a.m[1][1] = cy.y; a.m[1][2] = cz.y; a.m[1][3] = t.y;
    a.m[2][0] = cx.z; a.m[2][1] = cy.z; a.m[2][2] = cz.z; a.m[2][3] = t.z;
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Affine Affine::inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2],
                g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Affine r;
    if (std::fabs(det) < 1e-12f) return r;  // degenerate (zero scale): identity keeps callers safe
    const float inv = 1 / det;
    r.m[0][0] = A * inv; r.m[0][1] = -(b * i - c * h) * inv; r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv; r.m[1][1] = (a * i - c * g) * inv;  r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv; r.m[2][1] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
    // The inverse translation is the old one sent through the inverted 3x3 part and negated: scale
    // 2 with x offset 10 becomes scale 0.5 with offset -5.
    for (int k = 0; k < 3; ++k)
        r.m[k][3] = -(r.m[k][0] * m[0][3] + r.m[k][1] * m[1][3] + r.m[k][2] * m[2][3]);
    return r;
}

}  // namespace eng
