// Splits a simple polygon outline (either winding, concave allowed) into convex pieces small enough
// for a Box2D polygon: ear clipping, then Hertel–Mehlhorn merging of neighbouring pieces.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace nf::physics {

struct Decomposition {
    // Counter-clockwise, strictly convex, no more than the requested vertex count each.
    std::vector<std::vector<Vec2>> pieces;
    // Empty when the outline was usable; otherwise says why there are no pieces.
    std::string_view problem;
};

// Repeated points and points on a straight edge are dropped first, so they cost no vertices.
// Outlines that cross or touch themselves, have no area or fewer than 3 points are refused.
// Cost grows with the cube of the outline's point count: meant for hand-made outlines, not meshes.
Decomposition decomposeConvex(std::span<const Vec2> outline, int maxVertices);

// Positive for a counter-clockwise outline.
double signedArea(std::span<const Vec2> polygon);

}  // namespace nf::physics
