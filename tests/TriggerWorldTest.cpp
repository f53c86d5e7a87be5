// The trigger world reports each start of an overlap once, filters by layer, answers queries on the
// current poses and survives bad input and stale ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/physics/TriggerWorld.h"

namespace nf::physics {
namespace {

using Pairs = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;
using Users = std::vector<std::uintptr_t>;

constexpr float kPi = 3.14159265f;

// kind selects which fields count: a circle reads radius and offset, and the others keep their
// defaults.
ShapeDef circle(float radius, Vec2 offset = {}) {
    ShapeDef s;
    s.kind = ShapeKind::Circle;
    s.radius = radius;
    s.offset = offset;
    return s;
}

ShapeDef box(float width, float height, Vec2 offset = {}) {
    ShapeDef s;
    s.kind = ShapeKind::Box;
    s.size = {width, height};
    s.offset = offset;
    return s;
}

ShapeDef polygon(std::vector<Vec2> points) {
    ShapeDef s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(points);
    return s;
}

// A 2 by 2 square without its upper right quarter. The inner corner is at (1, 1), so a point such
// as (1.5, 1.5) is inside the bounding box but outside the shape.
const std::vector<Vec2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// Alternates outer and inner points at equal angles, starting with an arm tip at 0.3 radians.
// star(5, 3, 1.2) has ten points, 36 degrees apart.
std::vector<Vec2> star(int arms, float outer, float inner) {
    std::vector<Vec2> s;
    for (int i = 0; i < 2 * arms; ++i) {
        float r = i % 2 ? inner : outer, a = float(i) * kPi / float(arms) + 0.3f;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

// The angle is in radians, as in star(), while Pose::angle is in degrees.
Vec2 polar(float r, float angle) { return {r * std::cos(angle), r * std::sin(angle)}; }

// Where a proxy is put: the shape is scaled first, then turned by angle in degrees, then moved to
// position.
struct Pose {
    Vec2 position;
    float angle = 0;
    Vec2 scale{1, 1};
};

// Keeps the order in which the world reports its begins, so comparing with a literal list checks
// the order as well as the pairs.
Pairs pairs(const TriggerWorld& world) {
    Pairs p;
    for (const TriggerBegin& b : world.begins()) p.emplace_back(b.userA, b.userB);
    return p;
}

// For query results with more than one user, where the tests do not rely on an order.
Users sorted(Users u) {
    std::sort(u.begin(), u.end());
    return u;
}

class Triggers : public testing::Test {
protected:
    // Creates the proxy and poses it at once. No step runs in between, so the default pose it had
    // for a moment cannot begin a contact.
    ProxyId place(const ShapeDef& shape, std::uintptr_t user, Pose pose = {}, int layer = 0) {
        ProxyId id = world.create({shape, layer, user});
        move(id, pose);
        return id;
    }
    void move(ProxyId id, Pose pose) { world.setPose(id, pose.position, pose.angle, pose.scale); }
    // Runs one step and returns what began in it. Contacts that end are not reported, so the tests
    // see an end only as an empty list, or by the same pair beginning again later.
    Pairs stepped() {
        world.step();
        return pairs(world);
    }

    // Declared before the world, so it is already capturing when the world is built and still
    // capturing when the world is destroyed.
    Log::Capture log;
    TriggerWorld world;
};

// ---- contact lifecycle --------------------------------------------------------------------------

TEST_F(Triggers, OverlapBeginsOncePerStartWithBothUsers) {
    place(circle(1), 1);
    ProxyId b = place(circle(1), 2, {{5, 0}});
    EXPECT_EQ(stepped(), Pairs{});
    // The radii add up to 2, so centres 1.5 apart overlap, while the starting distance of 5 does
    // not.
    move(b, {{1.5f, 0}});
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
    EXPECT_EQ(stepped(), Pairs{}) << "still overlapping is not a new start";
    move(b, {{1.6f, 0.1f}});
    EXPECT_EQ(stepped(), Pairs{}) << "moving while overlapping is not a new start";
    move(b, {{5, 0}});
    EXPECT_EQ(stepped(), Pairs{});
    move(b, {{-1.5f, 0}});
    EXPECT_EQ(stepped(), (Pairs{{1, 2}})) << "overlapping again after parting is a new start";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Triggers, BeginsComeInCreationOrder) {
    // The user numbers are out of order on purpose: sorting by user would give a different list
    // from sorting by creation.
    place(circle(1), 30, {{0.2f, 0}});
    place(circle(1), 10, {{40, 0}});
    ProxyId late = place(circle(1), 20, {{40, 0}});
    place(circle(1), 50, {{-0.2f, 0}});
    // Moved away from proxy 10 before the first step, so those two never begin. It is also the
    // last one touched, yet its pairs are still listed by its place in creation order.
    move(late, {{0, 0.2f}});
    EXPECT_EQ(stepped(), (Pairs{{30, 20}, {30, 50}, {20, 50}}));
}

TEST_F(Triggers, DisablingEndsTheContactAndEnablingWhileOverlappingBeginsAgain) {
    place(circle(1), 1);
    ProxyId b = place(circle(1), 2, {{1, 0}});
    ASSERT_EQ(stepped(), (Pairs{{1, 2}}));

    world.setEnabled(b, false);
    EXPECT_EQ(stepped(), Pairs{});
    Users found;
    // The probe is centred on the disabled circle and also reaches the edge of the first one, so
    // only the disabled state can keep user 2 out of the result.
    world.overlapCircle({1, 0}, 0.1f, kAllLayers, found);
    EXPECT_EQ(found, (Users{1})) << "a disabled proxy is not queried";
    world.setEnabled(b, true);
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));

    // No step sees the proxy disabled here, so the world has to end the contact in the call itself
    // and not by comparing states at the next step.
    world.setEnabled(b, false);
    world.setEnabled(b, true);
    EXPECT_EQ(stepped(), (Pairs{{1, 2}})) << "off and on between two steps still ends the contact";

    // Both moves happen while disabled and the last one lands on the other circle. The begin has
    // to wait for the enabling below.
    world.setEnabled(b, false);
    move(b, {{5, 0}});
    move(b, {{0.5f, 0}});
    EXPECT_EQ(stepped(), Pairs{}) << "a disabled proxy moving around never begins";
    world.setEnabled(b, true);
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
}

TEST_F(Triggers, DestroyingWhileOverlappingLeavesNoStaleContact) {
    ProxyId a = place(circle(1), 1);
    ProxyId b = place(circle(1), 2, {{1, 0}});
    ASSERT_EQ(stepped(), (Pairs{{1, 2}}));

    world.destroy(b);
    ProxyId c = place(circle(1), 3, {{1, 0}});  // takes the freed slot before any step
    // The slot may be reused, but the id must differ, or the old holder of b would be able to act
    // on c.
    EXPECT_NE(b, c);
    EXPECT_EQ(stepped(), (Pairs{{1, 3}}));
    EXPECT_EQ(stepped(), Pairs{});

    ASSERT_TRUE(log.lines.empty());
    // Three calls with the dead id, each expected to log one line and change nothing.
    move(b, {{50, 50}});
    world.setEnabled(b, false);
    world.destroy(b);
    EXPECT_EQ(log.count("destroyed or was never made"), 3);
    EXPECT_FALSE(world.bounds(b));
    ASSERT_TRUE(world.bounds(c));
    // The circle of radius 1 at x 1 starts at 0. Had the stale move reached it, its left edge
    // would be at 49.
    EXPECT_NEAR(world.bounds(c)->min.x, 0, 1e-5) << "the stale id must not reach the slot's new proxy";
    EXPECT_EQ(stepped(), Pairs{});

    // With both ends of a live contact gone, two further steps must run without reporting it.
    world.destroy(a);
    world.destroy(c);
    EXPECT_EQ(stepped(), Pairs{});
    EXPECT_EQ(stepped(), Pairs{});
}

TEST_F(Triggers, ShapeChangesAreTestedWithoutMoving) {
    place(circle(0.5f), 1);
    ProxyId b = place(circle(0.5f), 2, {{2, 0}});
    EXPECT_EQ(stepped(), Pairs{});
    // Radius 2 plus 0.5 now spans the distance of 2, though neither proxy has moved since the last
    // step.
    world.setShape(b, circle(2));
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
    world.setShape(b, box(3, 3));
    EXPECT_EQ(stepped(), Pairs{}) << "a new shape that still overlaps keeps the contact";
}

TEST_F(Triggers, ScaleRebuildsTheShapeAndZeroScaleEndsTheContactQuietly) {
    ProxyId b = place(box(1, 1), 1);
    place(circle(0.1f), 2, {{1.5f, 0}});
    EXPECT_EQ(stepped(), Pairs{});
    // Scaled by 3 the box reaches to 1.5, past the circle's near edge at 1.4. Unscaled it ends at
    // 0.5.
    move(b, {{}, 0, {3, 1}});
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
    // A collapsed shape has no bounds and touches nothing, but the proxy remains and begins again
    // once its scale returns.
    move(b, {{}, 0, {0, 0}});
    EXPECT_EQ(stepped(), Pairs{});
    EXPECT_FALSE(world.bounds(b));
    move(b, {{}, 0, {3, 1}});
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
    EXPECT_TRUE(log.lines.empty()) << "a collapsed scale is an animation state, not bad input";
}

// Bullet and ball close by 0.34 a frame on a path 2.2 long through the contact range, so no pass
// can slip between two frames. The jump from the top back to the bottom crosses the ball only
// between two poses and must not count.
TEST_F(Triggers, FastBulletBeginsOnceForEachPassThroughABall) {
    ProxyId ball = place(circle(1), 1, {{0, 6}});
    ProxyId bullet = place(circle(0.1f), 2);
    int begins = 0;
    for (int frame = 0; frame < 150; ++frame) {
        float y = std::fmod(float(frame) * 0.33f, 12.0f);  // wraps back to the bottom at 12
        move(bullet, {{0, y}});
        move(ball, {{0, 6 - float(frame) * 0.01f}});
        world.step();
        for (const TriggerBegin& b : world.begins()) {
            EXPECT_EQ(b.userA, 1u);
            EXPECT_EQ(b.userB, 2u);
            ++begins;
        }
    }
    // At the last frame the fifth trip is at about 1.17, still well below the ball, whose contact
    // range starts near 3.41.
    EXPECT_EQ(begins, 4);  // 150 frames × 0.33 = 49.5 units: four trips up the 12-unit column
}

// ---- layers ---------------------------------------------------------------------------------------

struct LayerCase {
    std::string name;
    int layerA, layerB;
    // Layer pairs to switch off before any proxy exists; the rest of the matrix keeps its default.
    std::vector<std::pair<int, int>> switchedOff;
    // Both whether the pair must begin and what layersInteract() must answer for the two layers.
    bool begins;
};

void PrintTo(const LayerCase& c, std::ostream* out) { *out << c.name; }

// Takes its world from Triggers, so each case starts with a fresh layer matrix.
class LayerMatrix : public Triggers, public testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, FiltersPairs) {
    const LayerCase& c = GetParam();
    for (auto [x, y] : c.switchedOff) world.setLayersInteract(x, y, false);
    place(circle(1), 1, {}, c.layerA);
    place(circle(1), 2, {{0.5f, 0}}, c.layerB);
    EXPECT_EQ(stepped().size(), c.begins ? 1u : 0u);
    // The matrix is symmetric: switching off (3, 7) must also be seen when asking for (7, 3).
    EXPECT_EQ(world.layersInteract(c.layerA, c.layerB), c.begins);
    EXPECT_EQ(world.layersInteract(c.layerB, c.layerA), c.begins);
}

// Covers both ends of the layer range, 0 and 31, and a layer switched off against itself, which
// must leave its pairs with other layers alone. The last argument turns each case's name into the
// test's name, so names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Trigger, LayerMatrix,
    testing::Values(LayerCase{"EveryPairInteractsByDefault", 3, 7, {}, true},
                    LayerCase{"PairSwitchedOff", 3, 7, {{3, 7}}, false},
                    LayerCase{"SwitchedOffTheOtherWayRound", 3, 7, {{7, 3}}, false},
                    LayerCase{"SameLayerSwitchedOff", 2, 2, {{2, 2}}, false},
                    LayerCase{"OtherPairSwitchedOff", 3, 7, {{3, 6}, {7, 7}}, true},
                    LayerCase{"HighestLayers", 31, 0, {{31, 31}}, true},
                    LayerCase{"HighestLayersSwitchedOff", 31, 0, {{0, 31}}, false}),
    [](const testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

TEST_F(Triggers, ChangingLayersOrTheMatrixEndsAndStartsContacts) {
    // Layers 1 and 3 are apart from the start, so moving b between layers 2 and 3 switches its
    // contact with the first circle on and off.
    world.setLayersInteract(1, 3, false);
    place(circle(1), 1, {}, 1);
    ProxyId b = place(circle(1), 2, {{0.5f, 0}}, 2);
    ASSERT_EQ(stepped(), (Pairs{{1, 2}}));

    world.setLayer(b, 3);
    EXPECT_EQ(stepped(), Pairs{});
    world.setLayer(b, 2);
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));

    world.setLayer(b, 3);
    EXPECT_EQ(stepped(), Pairs{});
    // Named in the opposite order from the call that switched the pair off, and it must still undo
    // it.
    world.setLayersInteract(3, 1, true);
    EXPECT_EQ(stepped(), (Pairs{{1, 2}})) << "pairs allowed later are found without anything moving";
    world.setLayersInteract(1, 3, false);
    EXPECT_EQ(stepped(), Pairs{});
    world.setLayersInteract(1, 3, true);
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
}

// ---- exact overlap of rotated, scaled and concave shapes --------------------------------------------

struct OverlapCase {
    std::string name;
    ShapeDef a;
    Pose poseA;
    ShapeDef b;
    Pose poseB;
    bool overlap;
};

void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class ShapeOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesTheGeometryInEitherCreationOrder) {
    const OverlapCase& c = GetParam();
    // Each order runs in its own world, so both shapes get to be the first and the second of the
    // pair, whatever their kinds.
    for (bool aFirst : {true, false}) {
        TriggerWorld world;
        auto add = [&](const ShapeDef& s, Pose p, std::uintptr_t user) {
            world.setPose(world.create({s, 0, user}), p.position, p.angle, p.scale);
        };
        if (aFirst) add(c.a, c.poseA, 1), add(c.b, c.poseB, 2);
        else add(c.b, c.poseB, 2), add(c.a, c.poseA, 1);
        world.step();
        Pairs expected;
        // The expected pair follows creation, so adding b first must report user 2 before user 1.
        if (c.overlap) expected = aFirst ? Pairs{{1, 2}} : Pairs{{2, 1}};
        EXPECT_EQ(pairs(world), expected) << (aFirst ? "a created first" : "b created first");
    }
}

const float kNotchAngle = kPi / 5 + 0.3f;  // points between two arms of star(5, 3, 1.2)

INSTANTIATE_TEST_SUITE_P(
    Trigger, ShapeOverlap,
    testing::Values(
        OverlapCase{"CirclesApart", circle(1), {}, circle(1), {{2.01f, 0}}, false},
        OverlapCase{"CirclesOverlapping", circle(1), {}, circle(1), {{1.99f, 0}}, true},
        OverlapCase{"CircleScalesByItsLargerAxis", circle(0.5f), {{}, 0, {1, 3}}, circle(0.2f), {{1.6f, 0}}, true},
        OverlapCase{"CircleScaledMirrored", circle(0.5f), {{}, 0, {-3, 1}}, circle(0.2f), {{1.6f, 0}}, true},
        OverlapCase{"CircleScaledDown", circle(0.5f), {{}, 0, {0.5f, 0.5f}}, circle(0.2f), {{0.5f, 0}}, false},
        OverlapCase{"CircleOffsetTurnsWithTheObject", circle(0.5f, {2, 0}), {{}, 90}, circle(0.2f), {{0, 2}}, true},
        OverlapCase{"CircleOffsetLeavesItsOldPlace", circle(0.5f, {2, 0}), {{}, 90}, circle(0.2f), {{2, 0}}, false},
        OverlapCase{"BoxCornerTouchesCircle", box(2, 2), {}, circle(0.2f), {{1.1f, 1.1f}}, true},
        OverlapCase{"RotatedBoxCornerMissesIt", box(2, 2), {{}, 45}, circle(0.2f), {{1.1f, 1.1f}}, false},
        OverlapCase{"RotatedBoxReachesAlongTheAxis", box(2, 2), {{}, 45}, circle(0.1f), {{1.45f, 0}}, true},
        OverlapCase{"UnrotatedBoxDoesNot", box(2, 2), {}, circle(0.1f), {{1.45f, 0}}, false},
        OverlapCase{"BoxStretchedWide", box(1, 1), {{}, 0, {4, 1}}, circle(0.1f), {{2.05f, 0}}, true},
        OverlapCase{"BoxStretchedWideNotTall", box(1, 1), {{}, 0, {4, 1}}, circle(0.1f), {{0, 0.65f}}, false},
        OverlapCase{"BoxStretchedThenTurned", box(1, 1), {{}, 90, {4, 1}}, circle(0.1f), {{0, 2.05f}}, true},
        OverlapCase{"BoxStretchedThenTurnedNotWide", box(1, 1), {{}, 90, {4, 1}}, circle(0.1f), {{2.05f, 0}}, false},
        OverlapCase{"BoxOffsetScales", box(1, 1, {1, 0}), {{}, 0, {2, 2}}, circle(0.1f), {{3.05f, 0}}, true},
        OverlapCase{"BoxOffsetScalesAway", box(1, 1, {1, 0}), {{}, 0, {2, 2}}, circle(0.1f), {{0.85f, 0}}, false},
        OverlapCase{"RotatedBoxTipInBox", box(2, 2), {{}, 45}, box(1, 1), {{1.9f, 0}}, true},
        OverlapCase{"RotatedBoxTipShortOfBox", box(2, 2), {{}, 45}, box(1, 1), {{1.95f, 0}}, false},
        OverlapCase{"TriangleTurnedOver", polygon({{0, 0}, {2, 0}, {0, 2}}), {{}, 180}, circle(0.1f), {{-0.5f, -0.5f}},
                    true},
        OverlapCase{"TriangleTurnedAway", polygon({{0, 0}, {2, 0}, {0, 2}}), {{}, 180}, circle(0.1f), {{0.5f, 0.5f}},
                    false},
        OverlapCase{"TriangleMirrored", polygon({{0, 0}, {2, 0}, {0, 2}}), {{}, 0, {-1, 1}}, circle(0.1f),
                    {{-0.5f, 0.5f}}, true},
        OverlapCase{"LLeg", polygon(kL), {}, circle(0.3f), {{1.6f, 0.5f}}, true},
        OverlapCase{"LNotchIsEmpty", polygon(kL), {}, circle(0.3f), {{1.6f, 1.6f}}, false},
        OverlapCase{"LNotchInnerCorner", polygon(kL), {}, circle(0.3f), {{1.2f, 1.2f}}, true},
        OverlapCase{"LScaledNotch", polygon(kL), {{}, 0, {2, 2}}, circle(0.3f), {{3.2f, 3.2f}}, false},
        OverlapCase{"LTurnedNotch", polygon(kL), {{}, 180}, circle(0.3f), {{-1.6f, -1.6f}}, false},
        OverlapCase{"LTurnedLeg", polygon(kL), {{}, 180}, circle(0.3f), {{-1.6f, -0.5f}}, true},
        OverlapCase{"StarArm", polygon(star(5, 3, 1.2f)), {}, circle(0.1f), {polar(2.5f, 0.3f)}, true},
        OverlapCase{"StarNotchIsEmpty", polygon(star(5, 3, 1.2f)), {}, circle(0.5f), {polar(2, kNotchAngle)}, false},
        OverlapCase{"StarNotchWalls", polygon(star(5, 3, 1.2f)), {}, circle(0.7f), {polar(2, kNotchAngle)}, true},
        OverlapCase{"InterlockedLsApart", polygon(kL), {}, polygon(kL), {{3.1f, 3.1f}, 180}, false},
        OverlapCase{"InterlockedLsTouching", polygon(kL), {}, polygon(kL), {{2.9f, 2.9f}, 180}, true}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// ---- against a brute-force oracle ---------------------------------------------------------------------

// Random motion, jumps, scale changes, toggles, layer moves and replacements; every step the begins
// must equal the pairs that overlap now and did not overlap, continuously, at the previous step.
TEST(TriggerOracle, BeginsMatchBruteForceOverManySteps) {
    // What the test knows about one proxy, kept in step with each call made on the world.
    // oracleShape is the test's own copy of the shape, rebuilt when the scale changes, and the
    // expected overlaps are worked out from it.
    struct Body {
        ProxyId id;
        std::uintptr_t user;
        ShapeDef shape;
        ProxyShape oracleShape;
        Pose pose;
        Vec2 velocity;
        int layer = 0;
        bool enabled = true;
    };
    // A fixed seed repeats the same run, so a failing step number can be reached again.
    std::mt19937 rng(7);
    // Picks one of 10000 even steps from lo up to just below hi.
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * float(rng() % 10000) / 10000.0f; };
    TriggerWorld world;
    // One forbidden pair of different layers and one layer forbidden against itself, so the random
    // layers below meet both kinds of filter.
    world.setLayersInteract(0, 1, false);
    world.setLayersInteract(2, 2, false);
    std::uintptr_t nextUser = 1;  // grows with creation, so it also gives the expected pair order
    // Sets up the proxy and its oracle copy from the same values. A replacement gets a new user
    // number too, so old pairs cannot be mistaken for its own.
    auto makeBody = [&]() {
        Body b;
        b.user = nextUser++;
        switch (rng() % 3) {
            case 0: b.shape = circle(uniform(0.2f, 1.2f)); break;
            case 1: b.shape = box(uniform(0.3f, 2), uniform(0.3f, 2)); break;
            default: b.shape = polygon(kL); break;
        }
        b.pose = {{uniform(0, 20), uniform(0, 20)}, uniform(0, 360)};
        b.velocity = {uniform(-0.6f, 0.6f), uniform(-0.6f, 0.6f)};
        b.layer = int(rng() % 4);
        b.id = world.create({b.shape, b.layer, b.user});
        b.oracleShape.assign(b.shape, b.pose.scale);
        world.setPose(b.id, b.pose.position, b.pose.angle, b.pose.scale);
        return b;
    };
    std::vector<Body> bodies;
    for (int i = 0; i < 80; ++i) bodies.push_back(makeBody());

    // The pairs that overlapped at the last step, less those cut by a toggle or a replacement
    // since.
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> before;
    for (int step = 0; step < 400; ++step) {
        for (Body& b : bodies) {
            // One roll out of 1000 decides what happens to a body in this step: 0 to 4 replace it,
            // 5 to 19 toggle it, 20 to 29 move it to a random layer, 30 to 44 rescale it and 45 to
            // 54 make it jump. Above that it only drifts.
            unsigned roll = rng() % 1000;
            if (roll < 5) {
                world.destroy(b.id);
                std::erase_if(before, [&](auto& p) { return p.first == b.user || p.second == b.user; });
                b = makeBody();
                continue;
            }
            if (roll < 20) {
                b.enabled = !b.enabled;
                world.setEnabled(b.id, b.enabled);
                // An odd roll enables the body again before the step, the case where only the
                // calls themselves tell the world that the contact ended.
                if (!b.enabled && roll % 2) world.setEnabled(b.id, b.enabled = true);  // off and on at once
                // Disabling ends the contact even if the body is enabled again by the step.
                // Without this the pair would count as continuing, and the world's new begin would
                // look like an error.
                std::erase_if(before, [&](auto& p) { return p.first == b.user || p.second == b.user; });
            } else if (roll < 30) {
                b.layer = int(rng() % 4);
                // Nothing is erased here, unlike for a toggle: a pair whose layers still interact
                // after the change goes on without a new begin. One that no longer interacts drops
                // out of now by itself.
                world.setLayer(b.id, b.layer);
            } else if (roll < 45) {
                // Rolls 30 to 32 collapse the body to nothing, and it stays so until a later roll
                // rescales it. The others may give a negative height scale, which mirrors the
                // shape.
                b.pose.scale = roll < 33 ? Vec2{0, 0} : Vec2{uniform(0.5f, 1.5f), uniform(-1.5f, 1.5f)};
                b.oracleShape.rescale(b.pose.scale);
            } else if (roll < 55) {
                // Only the poses at the steps count: a pair that overlaps both before and after
                // the jump is still the same contact.
                b.pose.position = {uniform(0, 20), uniform(0, 20)};  // a jump
            }
            b.pose.position += b.velocity;
            b.pose.angle += 3;
            // Turning back takes effect from the next step, so a body strays outside the field by
            // no more than one step's travel.
            if (b.pose.position.x < 0 || b.pose.position.x > 20) b.velocity.x = -b.velocity.x;
            if (b.pose.position.y < 0 || b.pose.position.y > 20) b.velocity.y = -b.velocity.y;
            // Disabled and collapsed bodies are posed too, so they reappear where the oracle
            // expects them.
            world.setPose(b.id, b.pose.position, b.pose.angle, b.pose.scale);
        }
        world.step();

        std::set<std::pair<std::uintptr_t, std::uintptr_t>> now;
        Pairs expected;
        // Tests all pairs with no broad phase, 3160 of them for 80 bodies, so a pair that the
        // world fails to find cannot be missed here as well.
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                const Body* x = &bodies[i];
                const Body* y = &bodies[j];
                // A replaced body keeps its place in the vector but has a higher user number, so
                // index order is not creation order. The swap puts the older one first, as the
                // world reports it.
                if (x->user > y->user) std::swap(x, y);
                if (!x->enabled || !y->enabled || x->oracleShape.empty() || y->oracleShape.empty()) continue;
                if (!world.layersInteract(x->layer, y->layer)) continue;
                b2Transform tx, ty;
                // Box2D takes radians, while the poses are in degrees.
                tx.Set(toB2(x->pose.position), x->pose.angle * (kPi / 180));
                ty.Set(toB2(y->pose.position), y->pose.angle * (kPi / 180));
                if (!x->oracleShape.overlaps(tx, y->oracleShape, ty)) continue;
                // Recorded whether or not it is new, because the next step needs the full set of
                // overlapping pairs.
                now.insert({x->user, y->user});
                if (!before.count({x->user, y->user})) expected.emplace_back(x->user, y->user);
            }
        // Sorting by user numbers gives creation order, which is also the order required of the
        // world's list.
        std::sort(expected.begin(), expected.end());
        // Stops at the first wrong step, since one missed contact would upset the steps after it.
        ASSERT_EQ(pairs(world), expected) << "step " << step;
        before = std::move(now);
    }
}

// ---- queries --------------------------------------------------------------------------------------------

TEST_F(Triggers, CircleQueriesFilterByLayerAndSeePosesBeforeTheStep) {
    place(circle(0.5f), 1, {}, 0);
    place(box(1, 1), 2, {{1, 0}}, 1);
    ProxyId late = place(circle(0.5f), 3, {{9, 9}}, 2);
    Users found;

    world.overlapCircle({0.5f, 0}, 0.3f, kAllLayers, found);
    EXPECT_EQ(sorted(found), (Users{1, 2}));
    // The vector still holds two users from the call before, so this also shows that a query
    // replaces its contents and does not add to them.
    world.overlapCircle({0.5f, 0}, 0.3f, 1u << 1, found);
    EXPECT_EQ(found, (Users{2}));
    // An empty mask matches no layer and must leave the vector empty.
    world.overlapCircle({0.5f, 0}, 0.3f, 0, found);
    EXPECT_EQ(found, Users{});
    EXPECT_EQ(world.firstOverlapCircle({0.5f, 0}, 0.3f, 1u << 0), std::uintptr_t(1));
    EXPECT_EQ(world.firstOverlapCircle({5, 5}, 1, kAllLayers), std::nullopt);

    // The circle now reaches the probe, 0.5 away against radii of 0.8 together, but no step has
    // run since the move.
    move(late, {{0.5f, 0.5f}});
    world.overlapCircle({0.5f, 0}, 0.3f, 1u << 2, found);
    EXPECT_EQ(found, (Users{3})) << "no step since it moved";
    world.setEnabled(late, false);
    world.overlapCircle({0.5f, 0}, 0.3f, kAllLayers, found);
    EXPECT_EQ(sorted(found), (Users{1, 2}));
}

TEST_F(Triggers, PointQueriesUseTheExactShape) {
    // Turned by 90 degrees the flat box stands upright, covering y 4 to 6 but only x 4.9 to 5.1.
    place(box(2, 0.2f), 1, {{5, 5}, 90});
    place(polygon(kL), 2, {{10, 0}});
    Users found;
    struct Probe {
        Vec2 point;
        Users users;
    };
    // For the L moved to x 10, the probe at (11.5, 1.5) is in the notch: inside the bounding box,
    // yet no hit. The probes either side of it are in the two legs.
    for (const Probe& p : {Probe{{5, 5.9f}, {1}}, Probe{{5.9f, 5}, {}}, Probe{{10.5f, 1.5f}, {2}},
                           Probe{{11.5f, 1.5f}, {}}, Probe{{11.5f, 0.5f}, {2}}}) {
        world.overlapPoint(p.point, kAllLayers, found);
        EXPECT_EQ(found, p.users) << p.point.x << "," << p.point.y;
    }
}

TEST_F(Triggers, RayFindsTheClosestHitOnTheMask) {
    place(circle(1), 1, {{0, 5}}, 0);
    place(circle(1), 2, {{0, 10}}, 1);
    place(box(1, 1), 3, {{10, 0}, 0, {2, 2}}, 0);
    place(polygon(kL), 4, {{20, 0}}, 0);

    // The direction has length 3, which must not stretch the ray. The circle's near edge is 4
    // away, and the fraction is taken of the length asked for: 4 / 20 = 0.2.
    auto hit = world.rayCast({0, 0}, {0, 3}, 20, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, 1u);
    EXPECT_NEAR(hit->point.y, 4, 1e-4);
    EXPECT_NEAR(hit->normal.y, -1, 1e-4);
    EXPECT_NEAR(hit->distance, 4, 1e-4);
    EXPECT_NEAR(hit->fraction, 0.2f, 1e-5);

    // The mask leaves out the nearer circle on layer 0, so the ray goes through it to the second
    // one, at 10 - 1 = 9.
    hit = world.rayCast({0, 0}, {0, 1}, 20, 1u << 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, 2u);
    EXPECT_NEAR(hit->distance, 9, 1e-4);

    hit = world.rayCast({0, 5}, {0, 1}, 20, kAllLayers);
    ASSERT_TRUE(hit) << "the shape holding the origin is passed through";
    EXPECT_EQ(hit->user, 2u);

    // Scaled by 2, the unit box at x 10 has its near side at 9. The L further along the same line
    // must lose to it.
    hit = world.rayCast({0, 0}, {1, 0}, 30, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, 3u);
    EXPECT_NEAR(hit->point.x, 9, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4);

    hit = world.rayCast({21.5f, 1.5f}, {0, -1}, 5, kAllLayers);
    ASSERT_TRUE(hit) << "from the L's notch down onto its leg";
    EXPECT_EQ(hit->user, 4u);
    EXPECT_NEAR(hit->distance, 0.5f, 1e-4);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4);
    // The L is concave and is held as several pieces. A ray starting inside one must not report
    // the inner edge of the next.
    EXPECT_FALSE(world.rayCast({20.5f, 0.5f}, {1, 0}, 5, kAllLayers)) << "from inside, across the pieces' seam";

    // The nearest edge this way is 4 away, beyond the ray's length of 3.
    EXPECT_FALSE(world.rayCast({0, 0}, {0, 1}, 3, kAllLayers)) << "too short";
    EXPECT_FALSE(world.rayCast({0, 0}, {-1, 0}, 50, kAllLayers)) << "nothing that way";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Triggers, BoundsAreTheShapesOwnWorldBox) {
    struct Case {
        ShapeDef shape;
        Pose pose;
        Bounds expected;
    };
    float h = std::sqrt(2.0f);
    // In the third case the offset (1, 0) is scaled to (2, 0) and turned to (0, 2), which puts the
    // centre at (1, 3). The radius takes the larger scale and becomes 1, so the box runs from (0,
    // 2) to (2, 4).
    for (const Case& c : {Case{box(2, 1), {{3, 4}, 90}, {{2.5f, 3}, {3.5f, 5}}},
                          Case{box(2, 2), {{0, 0}, 45}, {{-h, -h}, {h, h}}},
                          Case{circle(0.5f, {1, 0}), {{1, 1}, 90, {2, 1}}, {{0, 2}, {2, 4}}},
                          Case{polygon(kL), {{1, 0}, 0, {2, 1}}, {{1, 0}, {5, 2}}}}) {
        ProxyId id = place(c.shape, 1, c.pose);
        world.setEnabled(id, false);  // a disabled collider still has a size
        auto b = world.bounds(id);
        ASSERT_TRUE(b);
        // The tolerance is tight enough to show that the box carries no extra margin around the
        // shape.
        EXPECT_NEAR(b->min.x, c.expected.min.x, 1e-4);
        EXPECT_NEAR(b->min.y, c.expected.min.y, 1e-4);
        EXPECT_NEAR(b->max.x, c.expected.max.x, 1e-4);
        EXPECT_NEAR(b->max.y, c.expected.max.y, 1e-4);
    }
}

// ---- bad input -------------------------------------------------------------------------------------------

struct BadInput {
    std::string name;
    // Makes one bad call. The id belongs to a usable proxy, for the cases that need a valid
    // target.
    std::function<void(TriggerWorld&, ProxyId)> act;
    // A part of the one line that the call must log.
    std::string warning;
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, LogOneLineAndLeaveTheWorldWorking) {
    const BadInput& c = GetParam();
    TriggerWorld world;
    ProxyId a = world.create({circle(1), 0, 1});
    // Far from the origin and from the pair made below, so it cannot add a begin of its own to the
    // final check.
    world.setPose(a, {-50, 0}, 0, {1, 1});
    // Starts after the setup, so the count covers the bad call and what follows it.
    Log::Capture log;
    c.act(world, a);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains(c.warning)) << (log.lines.empty() ? "" : log.lines[0]);
    // Steps once with whatever the bad call left behind before anything new is added.
    world.step();
    world.setPose(world.create({circle(1), 0, 2}), {100, 0}, 0, {1, 1});
    world.setPose(world.create({circle(1), 0, 3}), {100.5f, 0}, 0, {1, 1});
    world.step();
    EXPECT_EQ(pairs(world), (Pairs{{2, 3}}));
    // The later steps must not repeat the warning.
    EXPECT_EQ(log.lines.size(), 1u);
}

// The ids here are a default one and one for a slot this world has not handed out. The layer cases
// use 32, 40 and -1, outside the range at both ends.
INSTANTIATE_TEST_SUITE_P(
    Trigger, BadInputs,
    testing::Values(
        BadInput{"PolygonWithTwoPoints", [](TriggerWorld& w, ProxyId) { w.create({polygon({{0, 0}, {1, 0}})}); },
                 "at least 3 points"},
        BadInput{"PolygonOnALine", [](TriggerWorld& w, ProxyId) { w.create({polygon({{0, 0}, {1, 1}, {2, 2}})}); },
                 "no area"},
        BadInput{"PolygonCrossingItself",
                 [](TriggerWorld& w, ProxyId) { w.create({polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})}); }, "crosses"},
        BadInput{"ZeroRadius", [](TriggerWorld& w, ProxyId) { w.create({circle(0)}); }, "radius above zero"},
        BadInput{"NegativeRadius", [](TriggerWorld& w, ProxyId) { w.create({circle(-1)}); }, "radius above zero"},
        BadInput{"FlatBox", [](TriggerWorld& w, ProxyId) { w.create({box(0, 1)}); }, "width and a height"},
        BadInput{"OffsetNotANumber", [](TriggerWorld& w, ProxyId) { w.create({circle(1, {NAN, 0})}); }, "offset"},
        BadInput{"LayerTooHigh", [](TriggerWorld& w, ProxyId) { w.create({circle(1), 32}); }, "outside 0..31"},
        BadInput{"SetLayerNegative", [](TriggerWorld& w, ProxyId a) { w.setLayer(a, -1); }, "outside 0..31"},
        BadInput{"MatrixLayerTooHigh", [](TriggerWorld& w, ProxyId) { w.setLayersInteract(0, 40, false); },
                 "outside 0..31"},
        BadInput{"PoseNotANumber", [](TriggerWorld& w, ProxyId a) { w.setPose(a, {NAN, 0}, 0, {1, 1}); },
                 "not finite"},
        BadInput{"NullId", [](TriggerWorld& w, ProxyId) { w.setEnabled(ProxyId{}, false); }, "never made"},
        BadInput{"IdFromAnotherSlot", [](TriggerWorld& w, ProxyId) { w.setShape(ProxyId{7, 1}, circle(1)); },
                 "never made"},
        BadInput{"RayWithoutDirection", [](TriggerWorld& w, ProxyId) { w.rayCast({0, 0}, {0, 0}, 5, kAllLayers); },
                 "ray needs"},
        BadInput{"NegativeQueryRadius",
                 [](TriggerWorld& w, ProxyId) { w.firstOverlapCircle({0, 0}, -1, kAllLayers); }, "circle query"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST_F(Triggers, RefusedShapeOverlapsNothingUntilAUsableOneIsSet) {
    place(circle(1), 1);
    // The shape is refused but the id returned is live, which lets the calls below give the same
    // proxy a usable shape.
    ProxyId b = place(polygon({{0, 0}, {1, 0}}), 2);
    EXPECT_EQ(log.count("trigger shape refused"), 1);
    EXPECT_EQ(stepped(), Pairs{});
    EXPECT_FALSE(world.bounds(b));
    Users found;
    // The point is inside the first circle and close to the refused shape's position, so only user
    // 1 may answer.
    world.overlapPoint({0.2f, 0}, kAllLayers, found);
    EXPECT_EQ(found, (Users{1}));

    world.setShape(b, box(1, 1));
    EXPECT_EQ(stepped(), (Pairs{{1, 2}}));
    // A refused shape does not leave the old box in place: the proxy becomes empty and its contact
    // ends.
    world.setShape(b, circle(0));
    EXPECT_EQ(stepped(), Pairs{});
    world.setShape(b, circle(0.5f));
    EXPECT_EQ(stepped(), (Pairs{{1, 2}})) << "a shape given back begins again";
    // One line for each of the two refused shapes, and none from the steps and queries made while
    // the proxy was empty.
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace nf::physics
