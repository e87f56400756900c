/*
 * Supplies the arithmetic for positions, rotations and transforms. An angle in degrees becomes a
 * quaternion, which either turns a vector directly or is combined with a translation and a scale
 * into a matrix by TRS. Matrices chain with operator* and are then applied to points or
 * directions. In products of rotations and of matrices the right-hand factor acts first. The
 * values are plain floats with no shared state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Quellhorn::Engine {

// Small value types shared by the whole engine and the game: 2D and 3D vectors, a rotation
// quaternion, a 4x4 affine matrix, a colour and a 2D rectangle. Angles are in degrees where a
// method says so, distances in world units.

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison without tolerance: results that differ in the last bit are unequal, and a
    // NaN component equals nothing.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared, provided the other side is squared
    // too: (3, 4) gives 25 here and 5 from Magnitude.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // The unit vector in the same direction, or zero for a (near) zero vector.
    Vector2 Normalized() const {
        float length = Magnitude();
        // The cutoff avoids dividing by zero, so callers must expect a zero vector as well as a
        // unit one.
        return length > 1e-5f ? *this / length : Zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // `t` is not clamped, so 1.5 carries on past `b`: from 0 to 10 it gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is expected; it lands on the plane z
    // = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }

    // Also implicit, and it drops z: a trip through Vector2 and back loses the depth.
    constexpr operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float length = Magnitude();
        return length > 1e-5f ? *this / length : Zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order matters, as swapping
    // them flips the sign: x cross y is (0, 0, 1), y cross x is (0, 0, -1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// A unit quaternion (x, y, z, w) describing a rotation.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // A rotation of `degrees` counter-clockwise about the view (z) axis.
    static Quaternion AroundZ(float degrees) {
        // A quaternion holds the half angle because rotating a vector applies it twice. For 90
        // degrees the half is 45, so z and w are both about 0.707.
        float half = degrees * Deg2Rad * 0.5f;
        return {0, 0, std::sin(half), std::cos(half)};
    }
    // Rotations about x, then y, then z applied as z * x * y, in degrees.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        auto axis = [](float degrees, int index) {
            float half = degrees * Deg2Rad * 0.5f;
            Quaternion q{0, 0, 0, std::cos(half)};
            (index == 0 ? q.x : index == 1 ? q.y : q.z) = std::sin(half);
            return q;
        };
        // The rightmost factor reaches the vector first, so it is turned about y, then x, then z.
        // Reordering the factors changes the result whenever more than one angle is set.
        return axis(zDegrees, 2) * axis(xDegrees, 0) * axis(yDegrees, 1);
    }

    // Composes two rotations: (a * b) * v equals a * (b * v), so `o` is applied first. The product
    // is not commutative.
    constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // A shorter form of q * v * inverse(q), valid only at unit length. For 90 degrees about z and
    // v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and the last cross product is (-1, 0,
    // 0), which sum to (0, 1, 0).
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 axis{x, y, z};
        Vector3 t = Vector3::Cross(axis, v) * 2.0f;
        return v + t * w + Vector3::Cross(axis, t);
    }
    // Compares components, not rotations: q and -q turn vectors alike but are unequal here.
    constexpr bool operator==(const Quaternion&) const = default;

    // Negating the axis part gives the inverse only at unit length, as there is no division by the
    // squared length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // The angle about z in degrees, in [0, 360), for rotations about the view axis.
    float ZDegrees() const {
        // atan2 gives the half angle within 180 degrees either way, so doubling it can reach 360
        // either way. The steps below wrap it: a turn of -90 degrees comes back as 270.
        float degrees = 2.0f * std::atan2(z, w) * Rad2Deg;
        degrees = std::fmod(degrees, 360.0f);
        return degrees < 0 ? degrees + 360.0f : degrees;
    }
};

struct Color {
    // Opaque white, the neutral value for operator*: multiplying by a default colour changes
    // nothing.
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // A colour from 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Dividing by 255 rather than 256 makes a full byte exactly 1; 51 becomes 0.2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

// An axis-aligned rectangle from its minimum corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    // Strict comparisons, unlike Contains: rectangles that merely touch, such as x spans 0 to 2
    // and 2 to 4, do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    // The corners are not sorted. If `min` exceeds `max` on an axis the size is negative there,
    // and Contains is false for every point.
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A column-major 4x4 matrix for affine transforms.
struct Matrix4x4 {
    // Four columns one after another, starting as the identity. Elements 12 to 14 hold the
    // translation.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    // Scales first, then rotates, then translates; `q` must be of unit length. Each of the first
    // three columns is a rotated axis times its scale. With t = (5, 0, 0), 90 degrees about z and
    // scale 2, the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    static constexpr Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        r.m[0] = (1 - 2 * (yy + zz)) * s.x;
        r.m[1] = 2 * (xy + wz) * s.x;
        r.m[2] = 2 * (xz - wy) * s.x;
        r.m[3] = 0;
        r.m[4] = 2 * (xy - wz) * s.y;
        r.m[5] = (1 - 2 * (xx + zz)) * s.y;
        r.m[6] = 2 * (yz + wx) * s.y;
        r.m[7] = 0;
        r.m[8] = 2 * (xz + wy) * s.z;
        r.m[9] = 2 * (yz - wx) * s.z;
        r.m[10] = (1 - 2 * (xx + yy)) * s.z;
        r.m[11] = 0;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        r.m[15] = 1;
        return r;
    }

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    // The product applies `o` first and then this matrix, so a parent's transform goes on the left
    // of its child's.
    constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += (*this)(row, k) * o(k, column);
                r.m[column * 4 + row] = sum;
            }
        return r;
    }
    // Includes the translation. The last row is taken to be 0 0 0 1, so there is no division by w.
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Leaves the translation out, for directions and offsets; scale still applies, so a unit
    // vector may not stay one.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    // The inverse of an affine matrix (the last row is 0 0 0 1).
    Matrix4x4 InverseAffine() const;
};

namespace Mathf {
// NaN fails both comparisons and is returned as it is.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// `t` is held to 0..1, unlike in the Lerp of the vectors and Color, so the result does not run
// past either end.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Also works for a falling range: a = 10, b = 0, v = 7.5 gives 0.25. An empty range gives 0
// instead of dividing by zero.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// The tolerance grows with the larger magnitude: near 1000 it is about 0.001. The tiny floor is
// for values at or next to zero, where the strict comparison would otherwise reject even 0 against
// 0.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
}
// Moves `current` toward `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returns `target` itself once it is within reach, so repeated steps end on it without
    // overshooting: from 0 to 10 by 3 gives 3, 6, 9, 10.
    return std::fabs(target - current) <= maxDelta ? target
                                                   : current + (target > current ? maxDelta : -maxDelta);
}
} // namespace Mathf

} // namespace Quellhorn::Engine
