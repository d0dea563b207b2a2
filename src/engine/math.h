/*
 * Provides plain value types whose defaults are neutral: zero vectors, no rotation, opaque white
 * and the identity matrix. Rotations are kept as quaternions and merged with position and scale
 * into an Affine when points have to be mapped between spaces. Equality is exact, component by
 * component and without tolerance, so it suits checks for an unchanged value rather than for
 * closeness.
 */
#pragma once
// Small value types for positions, rotations, scales and colours.
// World space is the logical screen in pixels: x to the right, y up, origin at the bottom left.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // z defaults to 0, so a point on the screen plane can be written with two values.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components, not orientations: q and -q turn a vector the same way yet are unequal
    // here.
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat identity() { return {}; }
    // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 d) { return euler(d.x, d.y, d.z); }
    Vec3 eulerAngles() const;
    Quat operator*(const Quat& o) const;
    // Uses two cross products instead of two full quaternion products. The result keeps the length
    // of v only if this quaternion has unit length.
    Vec3 rotate(Vec3 v) const {
        // v' = q v q*
        const float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z),
                    tz = 2 * (x * v.y - y * v.x);
        return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
                v.z + w * tz + (x * ty - y * tx)};
    }
    // The conjugate equals the inverse only at unit length; no division by the squared length is
    // made.
    Quat inverse() const { return {-x, -y, -z, w}; }
    // For unit quaternions this is the cosine of half the angle between the two rotations, up to
    // sign.
    static float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Spherical interpolation with t clamped to [0, 1].
    static Quat slerp(Quat a, Quat b, float t);
    static float angle(const Quat& a, const Quat& b);
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 to 0..1, so 51 becomes 0.2. Values outside that range are not clamped.
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
};

// Affine transform: rotation/scale columns plus translation, in 3D.
struct Affine {
    // Indexed as row, then column; column 3 is the translation. The fourth row, 0 0 0 1, is
    // implied and not stored.
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static Affine trs(Vec3 t, const Quat& r, Vec3 s);
    Affine operator*(const Affine& o) const;
    Vec3 apply(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Affine inverse() const;
};

// NaN fails both comparisons and is returned unchanged.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace eng
