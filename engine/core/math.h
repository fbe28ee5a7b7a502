#pragma once
// Small value types shared by the whole engine: vectors, colours and an affine transform.

#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

/// Wraps an angle in degrees into [0, 360).
inline float wrapDegrees(float a) {
    float w = std::fmod(a, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w = 0;  // fmod of a tiny negative can round up to 360
    return w;
}

/// Column-major 3x4 affine transform: rotation and scale in m[0..8] (columns), translation t.
struct Affine {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 t;

    Vec3 apply(const Vec3& p) const {
        return {m[0] * p.x + m[3] * p.y + m[6] * p.z + t.x, m[1] * p.x + m[4] * p.y + m[7] * p.z + t.y,
                m[2] * p.x + m[5] * p.y + m[8] * p.z + t.z};
    }
    Vec3 applyLinear(const Vec3& p) const {
        return {m[0] * p.x + m[3] * p.y + m[6] * p.z, m[1] * p.x + m[4] * p.y + m[7] * p.z,
                m[2] * p.x + m[5] * p.y + m[8] * p.z};
    }
    Affine operator*(const Affine& o) const {
        Affine r;
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row)
                r.m[c * 3 + row] = m[row] * o.m[c * 3] + m[3 + row] * o.m[c * 3 + 1] + m[6 + row] * o.m[c * 3 + 2];
        r.t = apply(o.t);
        return r;
    }
    Affine inverse() const;

    /// Translation, then rotation by Euler degrees (z, then x, then y, as the art tools use),
    /// then scale.
    static Affine trs(const Vec3& t, const Vec3& eulerDeg, const Vec3& s);
};

}  // namespace eng
