// One collider's geometry as Box2D shapes: kept in local space, rebuilt when the scale changes and
// placed by the owner's transform. Polygon skins are zero, so shapes meet exactly where they are drawn.
#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <string_view>
#include <vector>

#include "engine/physics/Shape.h"

namespace nf::physics {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

class ProxyShape {
public:
    // Returns why the definition cannot be used (the shape is then empty), or an empty view.
    std::string_view assign(const ShapeDef& def, Vec2 scale);
    // A zero scale collapses the shape to empty until it grows again: an animation state, not an error.
    void rescale(Vec2 scale);
    bool empty() const { return empty_; }
    // The scaled circle in local space, for callers with a faster path for two circles.
    const b2CircleShape* circle() const { return round() && !empty_ ? &circle_ : nullptr; }

    // Placing and testing below is for a shape that is not empty.
    b2AABB bounds(const b2Transform& xf) const {
        if (!round()) return polygonBounds(xf);
        b2Vec2 c = b2Mul(xf, circle_.m_p), r{circle_.m_radius, circle_.m_radius};
        return {c - r, c + r};
    }
    bool overlaps(const b2Transform& xf, const ProxyShape& other, const b2Transform& otherXf) const;
    bool overlapsCircle(const b2Transform& xf, b2Vec2 center, float radius) const;
    bool contains(const b2Transform& xf, b2Vec2 point) const;
    // Closest entry of the ray into the shape; a ray that starts inside does not hit it.
    bool rayCast(const b2Transform& xf, const b2RayCastInput& input, b2RayCastOutput& hit) const;

private:
    bool round() const { return kind_ == ShapeKind::Circle; }
    b2AABB polygonBounds(const b2Transform& xf) const;

    b2CircleShape circle_;
    ShapeKind kind_ = ShapeKind::Circle;
    bool usable_ = false;
    bool empty_ = true;
    Vec2 center_;
    float radius_ = 0;
    std::vector<std::vector<Vec2>> local_;  // convex pieces with the offset applied; a box is one piece
    std::vector<b2PolygonShape> pieces_;
};

}  // namespace nf::physics
