/*
 * Drives colliders through the frames of a test runtime and checks the contacts they report and
 * the answers of physics queries. Most tests build objects with circle(), which pairs a collider
 * with a ContactLog, then move, switch off or destroy them, run frames and read what heard()
 * returns. Contacts are looked for during a frame, so a change of position or state needs a
 * frames() call before its effect is checked.
 */
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// Counts the contacts its object hears, and with whom.
class ContactLog : public Behaviour<ContactLog> {
public:
    // Holds copies of the names in the order heard, so entries stay readable after the other
    // object has been destroyed.
    std::vector<std::string> with;
    void onTriggerEnter(Collider& other) override { with.push_back(other.gameObject().name()); }
};

class Colliders : public test::RuntimeTest {
protected:
    GameObject& circle(const char* name, Vec2 at, float radius = 0.5f) {
        GameObject& o = world().create(name);
        o.transform().setPosition(at);
        o.addComponent<CircleCollider>().radius = radius;
        o.addComponent<ContactLog>();
        return o;
    }
    // Dereferences the component unchecked, so the object must carry a ContactLog.
    static const std::vector<std::string>& heard(GameObject& o) { return o.getComponent<ContactLog>()->with; }
};

TEST_F(Colliders, BothSidesHearEachStartOfAnOverlapOnce) {
    GameObject& ball = circle("ball", {0, 0});
    GameObject& bullet = circle("bullet", {0, 3}, 0.1f);
    frames(1);
    EXPECT_TRUE(heard(ball).empty());
    // The radii add up to 0.6: at distance 3 the circles are apart, at 0.5 they overlap. Three
    // frames of the same overlap must still give one entry.
    bullet.transform().setPosition({0, 0.5f});
    frames(3);
    EXPECT_EQ(heard(ball), (std::vector<std::string>{"bullet"}));
    EXPECT_EQ(heard(bullet), (std::vector<std::string>{"ball"}));
    bullet.transform().setPosition({0, 3});
    // This frame lets the separation be noticed; without it the bullet would go from one
    // overlapping position straight to another.
    frames(1);
    bullet.transform().setPosition({0, 0});
    frames(1);
    EXPECT_EQ(heard(ball).size(), 2u) << "a new overlap after separating starts again";
}

TEST_F(Colliders, LeavingAndComingBackWhileOverlappingStartsAgain) {
    GameObject& ball = circle("ball", {0, 0});
    GameObject& bullet = circle("bullet", {0, 0.2f}, 0.1f);
    frames(1);
    ASSERT_EQ(heard(ball).size(), 1u);
    // The bullet never moves here. Switching off the object and then only its collider must each
    // end the contact, so the count goes from 1 to 2 to 3.
    bullet.setActive(false);
    frames(1);
    bullet.setActive(true);
    frames(1);
    EXPECT_EQ(heard(ball).size(), 2u) << "reactivated object";
    bullet.getComponent<CircleCollider>()->setEnabled(false);
    frames(1);
    bullet.getComponent<CircleCollider>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(heard(ball).size(), 3u) << "re-enabled collider";
}

TEST_F(Colliders, ASideDeactivatedByTheFirstHandlerStillLetsTheOtherHear) {
    struct Vanish : Behaviour<Vanish> {
        // Deactivates its own object in the middle of reporting a contact; the bullet's half of
        // the same contact must be delivered all the same.
        void onTriggerEnter(Collider&) override { gameObject().setActive(false); }
    };
    GameObject& ball = circle("ball", {0, 0});
    ball.addComponent<Vanish>();
    GameObject& bullet = circle("bullet", {0, 0}, 0.1f);
    frames(1);
    EXPECT_FALSE(ball.activeInHierarchy());
    EXPECT_EQ(heard(bullet), (std::vector<std::string>{"ball"}));
}

TEST_F(Colliders, QueriesSeeLayersAndFollowTheObject) {
    int overlap = Layers::index("Overlap");
    GameObject& ball = circle("ball", {2, 2});
    ball.setLayer(overlap);
    // This circle also reaches the query below, as its centre is 0.5 away and the radii add up to
    // 0.6. Only the layer mask keeps it out of the result.
    circle("other", {2, 2.5f});
    frames(1);
    Physics& physics = runtime->physics;
    Collider* found = physics.overlapCircle({2, 2}, 0.1f, Layers::mask("Overlap"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->gameObject(), &ball);
    EXPECT_EQ(physics.overlapCircle({-5, -5}, 0.5f, Layers::mask("Overlap")), nullptr);
    ball.transform().setPosition({-5, -5});
    frames(1);
    EXPECT_NE(physics.overlapCircle({-5, -5}, 0.5f, Layers::mask("Overlap")), nullptr);
    // The ray starts below the ball and goes up, so it meets the lowest point of the circle: -5 -
    // 0.5 = -5.5.
    auto hit = physics.raycast({-5, -10}, {0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &ball);
    EXPECT_NEAR(hit->point.y, -5.5f, 1e-3);
    auto box = ball.getComponent<CircleCollider>()->bounds();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->max.x - box->min.x, 1.0f, 1e-3);
}

TEST_F(Colliders, ScaledAndRotatedPolygonsOverlapWhereTheyAre) {
    GameObject& bar = world().create("bar");
    auto& poly = bar.addComponent<PolygonCollider>();
    poly.points = {{-1, -0.1f}, {1, -0.1f}, {1, 0.1f}, {-1, 0.1f}};
    poly.shapeChanged();
    bar.addComponent<ContactLog>();
    bar.transform().setRotation(90);
    // The length of 2 doubles to 4 and then stands upright, reaching 2 up and down but only 0.1
    // sideways. Without the scale the bar would end at 1 and miss the near circle, whose lower
    // edge is at 1.7; without the turn it would hit the far one.
    bar.transform().setLocalScale({2, 1});
    GameObject& near = circle("near", {0, 1.8f}, 0.1f);
    GameObject& far = circle("far", {1.8f, 0}, 0.1f);
    frames(1);
    EXPECT_EQ(heard(near).size(), 1u) << "the bar points up after turning 90 degrees and is 4 long";
    EXPECT_TRUE(heard(far).empty());
}

TEST_F(Colliders, DestroyedCollidersLeaveNoContactBehind) {
    GameObject& ball = circle("ball", {0, 0});
    GameObject& bullet = circle("bullet", {0, 0}, 0.1f);
    frames(1);
    // The bullet reference dangles from here on and must not be used again.
    world().destroyImmediate(bullet);
    frames(1);
    circle("second", {0, 0}, 0.1f);
    frames(1);
    EXPECT_EQ(heard(ball), (std::vector<std::string>{"bullet", "second"}));
}

}  // namespace
}  // namespace nf
