// Ear clipping keeps the work on the outline's own vertices, so the pieces share edges exactly and
// merging only has to compare vertex indices. Doubles hold the products so float outlines stay exact.
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace nf::physics {
namespace {

// A turn whose sine is below this counts as straight: such a vertex adds nothing but cost.
constexpr double kStraightSine = 1e-5;

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a. For (0,0), (2,0), (0,3) it is 2*3 - 0*0 = 6. Each cast comes before its subtraction, so
// the differences are doubles too.
double cross(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

double length(Vec2 a, Vec2 b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// cross(a, b, c) equals both side lengths times the sine of the turn at b, so the limit is scaled
// by the lengths instead of dividing by them. A full reversal has sine zero and counts as
// straight, which is how spikes go.
bool straight(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs(cross(a, b, c)) <= kStraightSine * length(a, b) * length(b, c);
}

// Only a box test: p must already be known to lie on the line through a and b, so segmentsMeet
// asks this only after a zero cross product.
bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int side(double d) { return (d > 0) - (d < 0); }

// Touching counts: an outline that meets itself at a point has no single inside.
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    int d1 = side(cross(c, d, a)), d2 = side(cross(c, d, b));
    int d3 = side(cross(a, b, c)), d4 = side(cross(a, b, d));
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    // Multiplying signs rather than cross products keeps tiny values from underflowing to zero.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

bool crossesItself(const std::vector<Vec2>& p) {
    size_t n = p.size();
    // j starts two edges after i because neighbouring edges always meet at their common vertex.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (segmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Drops repeated points and straight vertices until none are left; a spike folds away the same way.
std::vector<Vec2> cleaned(std::span<const Vec2> outline, double weld) {
    std::vector<Vec2> p(outline.begin(), outline.end());
    // Removing one vertex can make its neighbours straight or coincident, so passes repeat until
    // one removes nothing. Fewer than 3 points may remain; decomposeConvex then takes the area as
    // zero.
    for (bool changed = true; changed && p.size() >= 3;) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3;) {
            size_t n = p.size();
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (length(a, b) <= weld || straight(a, b, c)) {
                // i stays where it is, since the next vertex has just moved into this position.
                p.erase(p.begin() + std::ptrdiff_t(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    return p;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a cut whose diagonal
// would run through another vertex is turned down.
bool insideOrOnTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// The outline is counter-clockwise and simple; returns false only if rounding hides every ear.
bool triangulate(const std::vector<Vec2>& p, std::vector<std::vector<int>>& triangles) {
    // Indices of the vertices not cut off yet, in outline order. Each round cuts one ear and emits
    // one triangle, so n points give at most n - 2 triangles.
    std::vector<int> left(p.size());
    for (size_t i = 0; i < p.size(); ++i) left[i] = int(i);
    while (left.size() > 3) {
        size_t m = left.size();
        bool clipped = false;
        for (size_t k = 0; k < m && !clipped; ++k) {
            int i0 = left[(k + m - 1) % m], i1 = left[k], i2 = left[(k + 1) % m];
            // A reflex or straight corner cannot be an ear.
            if (cross(p[i0], p[i1], p[i2]) <= 0) continue;
            bool empty = true;
            for (int j : left)
                if (j != i0 && j != i1 && j != i2 && insideOrOnTriangle(p[i0], p[i1], p[i2], p[j])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            triangles.push_back({i0, i1, i2});
            left.erase(left.begin() + std::ptrdiff_t(k));
            clipped = true;
        }
        if (!clipped) return false;
    }
    // The last three vertices may have ended up on one line; they add no triangle then, and the
    // split still counts as a success.
    if (cross(p[left[0]], p[left[1]], p[left[2]]) > 0) triangles.push_back(left);
    return true;
}

// Joins two pieces across an edge they share when the result is still convex and small enough.
bool merged(const std::vector<int>& a, const std::vector<int>& b, const std::vector<Vec2>& p, int maxVertices,
            std::vector<int>& out) {
    size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
        int u = a[i], v = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            // Both pieces run counter-clockwise, so an edge they share goes from u to v in one and
            // from v to u in the other.
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            out.clear();
            // With a = {0,1,2} and b = {0,2,3} the shared edge is u = 2, v = 0: this loop gives 0,
            // 1, 2 and the next adds 3. The result has na + nb - 2 vertices before straight ones
            // are dropped.
            for (size_t k = 1; k <= na; ++k) out.push_back(a[(i + k) % na]);       // v ... u
            for (size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);       // after u, before v
            for (size_t k = 0; k < out.size();) {
                size_t n = out.size();
                Vec2 x = p[out[(k + n - 1) % n]], y = p[out[k]], z = p[out[(k + 1) % n]];
                // A vertex made straight by the join goes before the count is compared with
                // maxVertices.
                if (straight(x, y, z)) {
                    out.erase(out.begin() + std::ptrdiff_t(k));
                } else {
                    // A right turn means the union is concave. out is half processed by now, so
                    // callers may read it only after true.
                    if (cross(x, y, z) < 0) return false;
                    ++k;
                }
            }
            return int(out.size()) <= maxVertices;
        }
    }
    return false;
}

void mergePieces(std::vector<std::vector<int>>& pieces, const std::vector<Vec2>& p, int maxVertices) {
    std::vector<int> joined;
    // Pieces passed over earlier may fit one that has changed since, so passes repeat until one
    // joins nothing. Each join removes a piece, so this ends.
    for (bool again = true; again;) {
        again = false;
        for (size_t a = 0; a < pieces.size(); ++a)
            for (size_t b = a + 1; b < pieces.size(); ++b)
                if (merged(pieces[a], pieces[b], p, maxVertices, joined)) {
                    pieces[a] = joined;
                    pieces.erase(pieces.begin() + std::ptrdiff_t(b));
                    again = true;
                    // The loop's ++b makes this a + 1, so the grown piece is tried against all
                    // later pieces again.
                    b = a;
                }
    }
}

}  // namespace

// Sums the cross products of consecutive points. The unit square from (0,0) counter-clockwise
// gives 0 + 1 + 1 + 0 = 2, so an area of 1; clockwise it gives -1.
double signedArea(std::span<const Vec2> polygon) {
    double twice = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice / 2;
}

Decomposition decomposeConvex(std::span<const Vec2> outline, int maxVertices) {
    Decomposition result;
    if (outline.size() < 3) {
        result.problem = "a polygon outline needs at least 3 points";
        return result;
    }
    float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (Vec2 v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            result.problem = "a polygon outline point is not a finite number";
            return result;
        }
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // Tolerances follow the larger side of the outline's box, so small and large shapes are
    // treated alike: an outline 10 units wide welds points within 0.00001.
    double extent = std::max(double(maxX) - minX, double(maxY) - minY);
    std::vector<Vec2> p = cleaned(outline, extent * 1e-6);
    if (p.size() >= 3 && crossesItself(p)) {
        result.problem = "the polygon outline crosses or touches itself";
        return result;
    }
    double area = p.size() >= 3 ? signedArea(p) : 0;
    // For an extent of 10 the limit is 0.0000001. With all points equal both sides are zero, which
    // the <= still refuses.
    if (std::abs(area) <= extent * extent * 1e-9) {
        result.problem = "the polygon outline encloses no area";
        return result;
    }
    // Ear clipping and the convexity checks take a positive cross product as a left turn, so the
    // outline must be counter-clockwise from here on.
    if (area < 0) std::reverse(p.begin(), p.end());

    std::vector<std::vector<int>> pieces;
    if (!triangulate(p, pieces)) {
        result.problem = "the polygon outline could not be split into convex pieces";
        return result;
    }
    // No polygon has fewer than 3 vertices, so a smaller limit is raised to 3 and the triangles
    // stay as they are.
    mergePieces(pieces, p, std::max(3, maxVertices));
    for (const auto& piece : pieces) {
        auto& points = result.pieces.emplace_back();
        for (int i : piece) points.push_back(p[i]);
    }
    return result;
}

}  // namespace nf::physics
