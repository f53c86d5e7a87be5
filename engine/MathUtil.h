// Small numeric helpers shared by the runtime and the game: angle units, and a clamp for ranges that may be
// empty.
#pragma once
#include <algorithm>

namespace nf {

inline constexpr float kPi = 3.14159265358979f;

constexpr float toRadians(float degrees) { return degrees * kPi / 180.0f; }
constexpr float toDegrees(float radians) { return radians * 180.0f / kPi; }

// The value kept within [low, high]; low wins when the range is empty (a body wider than the screen), where
// std::clamp would be undefined.
constexpr float within(float value, float low, float high) { return std::max(low, std::min(value, high)); }

}  // namespace nf
