// An axis-aligned rectangle, y up: screen rectangles in reference pixels and world bounds in world units.
#pragma once
#include <algorithm>

#include "engine/Vec2.h"

namespace nf {

struct Rect {
    float x = 0;  // left
    float y = 0;  // bottom
    float width = 0;
    float height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// The bounds of a rectangle given relative to an origin, once turned about that origin and moved to position.
inline Rect turnedBounds(const Rect& local, float degrees, Vec2 position) {
    const Vec2 corners[] = {local.min(), {local.x + local.width, local.y}, local.max(), {local.x, local.y + local.height}};
    Vec2 lo = corners[0].rotated(degrees), hi = lo;
    for (Vec2 c : corners) {
        Vec2 p = c.rotated(degrees);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {position.x + lo.x, position.y + lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace nf
