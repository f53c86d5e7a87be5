// How a trigger collider is shaped, in the local space of its object (before the object's scale).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Vec2.h"

namespace nf::physics {

enum class ShapeKind : std::uint8_t { Circle, Box, Polygon };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Circle;
    Vec2 offset{};                // moves the whole shape, for every kind
    float radius = 0.5f;          // Circle
    Vec2 size{1, 1};              // Box: full width and height
    std::vector<Vec2> points;     // Polygon: the outline, either winding, may be concave
};

}  // namespace nf::physics
