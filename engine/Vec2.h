// 2D vector of the play field and the screen; plain value type with the handful of operations the game uses.
#pragma once
#include <cmath>

#include "engine/MathUtil.h"

namespace nf {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    // A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so callers
    // get either unit length or exactly (0, 0). For (3, 4) the length is 5 and the result (0.6,
    // 0.8).
    Vec2 normalized() const {
        float l = length();
        return l > 1e-6f ? *this / l : Vec2{};
    }
    // Rotated counter-clockwise by the angle in degrees.
    Vec2 rotated(float degrees) const {
        float r = toRadians(degrees);
        float c = std::cos(r), s = std::sin(r);
        // Both components need the old x and y, hence the fresh value. (1, 0) turned by 90 degrees
        // gives about (0, 1).
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a: (1, 0) and (0, 1) give 1, swapped they give -1,
// parallel vectors 0.
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace nf
