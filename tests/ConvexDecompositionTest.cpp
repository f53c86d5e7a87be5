// Concave outlines must come apart into convex pieces that cover exactly the outline, nothing more.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/ConvexDecomposition.h"

namespace nf::physics {
namespace {

using Outline = std::vector<Vec2>;

// Twice the signed area of the triangle o, a, b: positive when the three turn counter-clockwise,
// zero when they lie on a line. Widening to double before subtracting keeps the float differences
// from being rounded first.
double cross(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Even-odd rule, written independently of the code under test.
bool insideOutline(const Outline& poly, Vec2 p) {
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        // An end exactly at p.y counts as not above it, so a ray through a shared corner is not
        // counted twice. Passing the first test also means a.y and b.y differ, so the division is
        // never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Needs a counter-clockwise piece. A point on an edge gives a cross product of zero and counts as
// outside, so two neighbours never both claim a point on their shared edge.
bool strictlyInsideConvex(const Outline& piece, Vec2 p) {
    for (size_t i = 0; i < piece.size(); ++i)
        if (cross(piece[i], piece[(i + 1) % piece.size()], p) <= 0) return false;
    return true;
}

// Outer and inner points alternate counter-clockwise, so star(5, 3, 1.2f) has 10 points 36 degrees
// apart, and each inner one is a concave corner.
Outline star(int arms, float outer, float inner) {
    Outline s;
    for (int i = 0; i < 2 * arms; ++i) {
        float r = i % 2 ? inner : outer, a = float(i) * 3.14159265f / float(arms) + 0.3f;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

Outline regular(int sides, float radius) {
    Outline s;
    for (int i = 0; i < sides; ++i) {
        float a = float(i) * 2 * 3.14159265f / float(sides);
        s.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return s;
}

Outline reversed(Outline o) { return {o.rbegin(), o.rend()}; }

// One concave corner, at (1, 1), so a single cut is enough for two convex pieces.
const Outline kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const Outline kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
const Outline kComb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3},
                       {2, 1}, {1, 1}, {1, 3}, {0, 3}};

struct Usable {
    std::string name;
    Outline outline;
    // Passed to the decomposition and checked on every piece. At 3 no two triangles can be merged,
    // as even the smallest merge has four corners.
    int maxVertices;
    size_t mostPieces;  // what a working merge stays within; bare ear clipping gives n - 2
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the struct's bytes.
void PrintTo(const Usable& c, std::ostream* out) { *out << c.name; }

class UsableOutline : public testing::TestWithParam<Usable> {};

// Three checks support each other: each piece is strictly convex, the areas add up to the
// outline's, and a grid of samples compares coverage. The area alone would pass an overlap that
// makes up for a gap of the same size.
TEST_P(UsableOutline, PiecesAreConvexAndCoverExactlyTheOutline) {
    const Usable& c = GetParam();
    Decomposition d = decomposeConvex(c.outline, c.maxVertices);
    ASSERT_TRUE(d.problem.empty()) << d.problem;
    ASSERT_FALSE(d.pieces.empty());
    EXPECT_LE(d.pieces.size(), c.mostPieces);

    double area = 0;
    for (const Outline& piece : d.pieces) {
        ASSERT_GE(piece.size(), 3u);
        ASSERT_LE(int(piece.size()), c.maxVertices);
        for (size_t i = 0; i < piece.size(); ++i)
            EXPECT_GT(cross(piece[i], piece[(i + 1) % piece.size()], piece[(i + 2) % piece.size()]), 0)
                << "piece not strictly convex and counter-clockwise";
        area += signedArea(piece);
    }
    // The pieces run counter-clockwise and add up positively, while the outline may be clockwise
    // with a negative area, hence the absolute value.
    EXPECT_NEAR(area, std::abs(signedArea(c.outline)), 1e-4);

    // Grid offsets chosen so that no sample falls on an edge of these outlines.
    for (float x = -4.03f; x < 6; x += 0.137f)
        for (float y = -4.07f; y < 6; y += 0.129f) {
            Vec2 p{x, y};
            int holders = 0;
            for (const Outline& piece : d.pieces) holders += strictlyInsideConvex(piece, p);
            EXPECT_LE(holders, 1) << "pieces overlap at " << x << "," << y;
            EXPECT_EQ(holders == 1, insideOutline(c.outline, p)) << "coverage differs at " << x << "," << y;
        }
}

// The twelve-sided shape is convex but over the limit of 8: one cut repeats two corners, so 14 are
// shared out, for example 7 and 7. The comb has 12 points, so triangles alone make 10 pieces.
INSTANTIATE_TEST_SUITE_P(
    ConvexDecomposition, UsableOutline,
    testing::Values(
        Usable{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 8, 1},
        Usable{"SquareWithRepeatsAndPointsOnEdges",
               {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 0.25f}, {1, 1}, {0, 1}, {0, 0}}, 8, 1},
        Usable{"LCounterClockwise", kL, 8, 2}, Usable{"LClockwise", reversed(kL), 8, 2},
        Usable{"U", kU, 8, 3}, Usable{"Comb", kComb, 8, 4}, Usable{"FivePointStar", star(5, 3, 1.2f), 8, 6},
        Usable{"EightPointStar", star(8, 3, 1.5f), 8, 11},
        Usable{"ConvexTwelveSidesOverTheVertexLimit", regular(12, 3), 8, 2},
        Usable{"TrianglesOnly", kComb, 3, kComb.size() - 2}),
    [](const testing::TestParamInfo<Usable>& info) { return info.param.name; });

struct Refused {
    std::string name;
    Outline outline;
    // Only a part of the message, so its other words may change without breaking the test.
    std::string reason;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class RefusedOutline : public testing::TestWithParam<Refused> {};

TEST_P(RefusedOutline, GivesNoPiecesAndSaysWhy) {
    const Refused& c = GetParam();
    Decomposition d = decomposeConvex(c.outline, 8);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_NE(std::string(d.problem).find(c.reason), std::string::npos) << d.problem;
}

// The bow tie's two halves wind opposite ways and its signed area comes to 0, yet the reason
// expected is the crossing, not the missing area.
INSTANTIATE_TEST_SUITE_P(
    ConvexDecomposition, RefusedOutline,
    testing::Values(Refused{"TwoPoints", {{0, 0}, {1, 0}}, "at least 3 points"},
                    Refused{"AllOnALine", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
                    Refused{"OnePointRepeated", {{1, 1}, {1, 1}, {1, 1}}, "no area"},
                    // Tolerances follow the outline's larger side: a width lost against its height is none.
                    Refused{"ANeedleTooThinForItsHeight", {{0, 0}, {1e-10f, 0}, {1e-10f, 1}, {0, 1}}, "no area"},
                    Refused{"ASliverTooFlatForItsWidth", {{0, 0}, {1, 0}, {1, 1e-10f}, {0, 1e-10f}}, "no area"},
                    Refused{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "crosses or touches"},
                    Refused{"FigureEightTouchingAtAPoint", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}},
                            "crosses or touches"},
                    Refused{"NotANumber", {{0, 0}, {NAN, 0}, {1, 1}}, "finite"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

}  // namespace
}  // namespace nf::physics
