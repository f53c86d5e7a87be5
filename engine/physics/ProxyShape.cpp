// Box2D's own polygon setup would re-hull and weld the points and give them a collision skin; the
// pieces are convex already, so they are filled in directly and a zero scale is refused before it.
#include "engine/physics/ProxyShape.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ConvexDecomposition.h"

namespace nf::physics {
namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vec2 scaled(Vec2 v, Vec2 scale) { return {v.x * scale.x, v.y * scale.y}; }

// A mirrored scale turns the winding over, so the points are read backwards to stay counter-clockwise.
bool fill(b2PolygonShape& shape, const std::vector<Vec2>& local, Vec2 scale) {
    int n = int(local.size());
    // Negative when just one axis is flipped; flipping both is a half turn, which keeps the
    // winding.
    bool mirrored = scale.x * scale.y < 0;
    for (int i = 0; i < n; ++i) shape.m_vertices[i] = toB2(scaled(local[mirrored ? n - 1 - i : i], scale));
    double twiceArea = 0, cx = 0, cy = 0;
    for (int i = 0; i < n; ++i) {
        b2Vec2 a = shape.m_vertices[i], b = shape.m_vertices[(i + 1) % n];
        b2Vec2 edge = b - a;
        float length = edge.Length();
        // An edge collapsed by a zero scale has no direction to take a normal from. The negated
        // test also catches NaN.
        if (!(length > 0)) return false;
        // The edge turned clockwise, which points outward on a counter-clockwise polygon: edge
        // (2,0) gives the normal (0,-1).
        shape.m_normals[i] = {edge.y / length, -edge.x / length};
        double c = double(a.x) * b.y - double(b.x) * a.y;
        twiceArea += c;
        cx += (double(a.x) + b.x) * c;
        cy += (double(a.y) + b.y) * c;
    }
    // The centroid below divides by this sum, so it must be above zero.
    if (!(twiceArea > 0)) return false;
    shape.m_count = n;
    shape.m_radius = 0;
    shape.m_centroid = {float(cx / (3 * twiceArea)), float(cy / (3 * twiceArea))};
    return true;
}

}  // namespace

std::string_view ProxyShape::assign(const ShapeDef& def, Vec2 scale) {
    // Both flags are set to failure first, so every early return leaves a shape that later calls
    // to rescale keep empty.
    usable_ = false;
    empty_ = true;
    kind_ = def.kind;
    local_.clear();
    if (!finite(def.offset)) return "the shape offset is not a finite number";
    switch (def.kind) {
        case ShapeKind::Circle:
            // The negated comparison refuses NaN as well; infinity passes it and needs the second
            // test.
            if (!(def.radius > 0) || !std::isfinite(def.radius)) return "a circle needs a radius above zero";
            center_ = def.offset;
            radius_ = def.radius;
            break;
        case ShapeKind::Box: {
            if (!(def.size.x > 0 && def.size.y > 0) || !finite(def.size))
                return "a box needs a width and a height above zero";
            Vec2 h = def.size * 0.5f, o = def.offset;
            // Corners run counter-clockwise from the lower left: size (2,1) at offset (3,0) gives
            // (2,-0.5), (4,-0.5), (4,0.5), (2,0.5).
            local_.push_back({o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}});
            break;
        }
        case ShapeKind::Polygon: {
            Decomposition split = decomposeConvex(def.points, b2_maxPolygonVertices);
            // The view may outlive split because each message is a string literal.
            if (!split.problem.empty()) return split.problem;
            local_ = std::move(split.pieces);
            // The offset goes in before scaling, so rescale moves the shape along with its size.
            for (auto& piece : local_)
                for (Vec2& v : piece) v += def.offset;
            break;
        }
    }
    usable_ = true;
    rescale(scale);
    return {};
}

// Works from the unscaled geometry each time, so rounding does not build up and a shape can come
// back from a zero scale.
void ProxyShape::rescale(Vec2 scale) {
    empty_ = true;
    if (!usable_) return;
    if (round()) {
        // A circle stays a circle under an uneven scale and takes the larger factor: radius 0.5 at
        // scale (2,-3) becomes 1.5. The centre follows the signed factors.
        float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
        if (!(r > 0)) return;
        circle_.m_p = toB2(scaled(center_, scale));
        circle_.m_radius = r;
        empty_ = false;
        return;
    }
    pieces_.resize(local_.size());
    for (size_t i = 0; i < local_.size(); ++i)
        if (!fill(pieces_[i], local_[i], scale)) return;
    empty_ = false;
}

b2AABB ProxyShape::polygonBounds(const b2Transform& xf) const {
    b2AABB box;
    pieces_[0].ComputeAABB(&box, xf, 0);
    for (size_t i = 1; i < pieces_.size(); ++i) {
        b2AABB piece;
        pieces_[i].ComputeAABB(&piece, xf, 0);
        box.Combine(piece);
    }
    return box;
}

bool ProxyShape::overlaps(const b2Transform& xf, const ProxyShape& other, const b2Transform& otherXf) const {
    if (round() && other.round()) {
        b2Vec2 d = b2Mul(xf, circle_.m_p) - b2Mul(otherXf, other.circle_.m_p);
        float r = circle_.m_radius + other.circle_.m_radius;
        // Comparing squares avoids the root; circles that just touch count as overlapping.
        return d.LengthSquared() <= r * r;
    }
    // Swapping the sides puts the polygon first. This happens once at most, since two circles were
    // handled above.
    if (round()) return other.overlaps(otherXf, *this, xf);
    for (const b2PolygonShape& piece : pieces_) {
        if (other.round()) {
            if (b2TestOverlap(&piece, 0, &other.circle_, 0, xf, otherXf)) return true;
            continue;
        }
        for (const b2PolygonShape& theirs : other.pieces_)
            if (b2TestOverlap(&piece, 0, &theirs, 0, xf, otherXf)) return true;
    }
    return false;
}

bool ProxyShape::overlapsCircle(const b2Transform& xf, b2Vec2 center, float radius) const {
    if (round()) {
        float r = circle_.m_radius + radius;
        return (b2Mul(xf, circle_.m_p) - center).LengthSquared() <= r * r;
    }
    // The probe is already in world coordinates, hence the identity transform for its side.
    b2CircleShape probe;
    probe.m_p = center;
    probe.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    for (const b2PolygonShape& piece : pieces_)
        if (b2TestOverlap(&piece, 0, &probe, 0, xf, identity)) return true;
    return false;
}

bool ProxyShape::contains(const b2Transform& xf, b2Vec2 point) const {
    if (round()) return (b2Mul(xf, circle_.m_p) - point).LengthSquared() <= circle_.m_radius * circle_.m_radius;
    for (const b2PolygonShape& piece : pieces_)
        if (piece.TestPoint(xf, point)) return true;
    return false;
}

bool ProxyShape::rayCast(const b2Transform& xf, const b2RayCastInput& input, b2RayCastOutput& hit) const {
    if (round()) return circle_.RayCast(&hit, input, xf, 0);
    // Box2D's rule is per piece; without this a ray from inside would hit the seam between pieces.
    if (contains(xf, input.p1)) return false;
    // Each hit shortens this ray, so a later piece can only report an entry no farther away. Only
    // maxFraction changes, so fractions still refer to the full ray from p1 to p2.
    b2RayCastInput closer = input;
    bool found = false;
    for (const b2PolygonShape& piece : pieces_) {
        b2RayCastOutput out;
        if (!piece.RayCast(&out, closer, xf, 0)) continue;
        hit = out;
        closer.maxFraction = out.fraction;
        found = true;
    }
    return found;
}

}  // namespace nf::physics
