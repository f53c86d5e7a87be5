// The missile, bomb and laser in the real game scene: launches from the stock, one of a kind at a time, the
// climb and its end, the bomb's spray and interval, and the balls the weapons clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "content/ServicesContent.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Time.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "items/BoostUpController.h"
#include "items/ItemController.h"
#include "items/ItemsManager.h"
#include "services/DataController.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

constexpr float kFrame = 1.0f / 60;
// Listed in the order of their numeric values 0, 1 and 2. Arrays indexed by int(kind) below depend
// on that order.
constexpr BoostUpType kKinds[] = {BoostUpType::MISSILE, BoostUpType::BOMB, BoostUpType::LASER};

const char* nameOf(BoostUpType kind) {
    switch (kind) {
        case BoostUpType::MISSILE: return "missile";
        case BoostUpType::BOMB: return "bomb";
        case BoostUpType::LASER: return "laser";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, the compiler
    // can warn when a new kind is left out.
    return "?";
}

// Hides the differences between the three kinds behind launch, weapon, stock and setStock, so one
// test body can run for each. The weapons are the game's own objects, reached through GameManager.
class BoostUps : public test::GameplayTest {
protected:
    void SetUp() override {
        // The base has to build the runtime and scene first, because the progress services are
        // added to its world. One frame then runs with them in place before the test body.
        GameplayTest::SetUp();
        buildProgressServices(world());
        frames(1);
    }
    ItemsManager& items() { return *ItemsManager::Instance; }
    void launch(BoostUpType kind, Vec2 from) {
        switch (kind) {
            case BoostUpType::MISSILE: return game().CreateMissile(from);
            case BoostUpType::BOMB: return game().CreateBomb(from);
            case BoostUpType::LASER: return game().CreateLaser(from);
        }
    }
    BoostUpController& weapon(BoostUpType kind) {
        switch (kind) {
            case BoostUpType::MISSILE: return *game().missileControl;
            case BoostUpType::BOMB: return *game().bombControl;
            case BoostUpType::LASER: return *game().laserControl;
        }
        return *game().bombControl;
    }
    // Each kind is one object that is reused, so being active is the same as being in flight.
    bool flying(BoostUpType kind) { return weapon(kind).gameObject().activeSelf(); }
    int stock(BoostUpType kind) {
        switch (kind) {
            case BoostUpType::MISSILE: return items().Missiles();
            case BoostUpType::BOMB: return items().Bombs();
            case BoostUpType::LASER: return items().Lasers();
        }
        return 0;
    }
    void setStock(BoostUpType kind, int n) {
        // Indexed by the enumerator's value, so the keys must stay in the order missile, bomb,
        // laser. The value goes straight to the store, which also allows a negative stock.
        const std::string_view keys[] = {ItemsManager::PPK_MISSILE, ItemsManager::PPK_BOMB, ItemsManager::PPK_LASER};
        runtime->store.setInt(keys[int(kind)], n);
    }
    // Playing, but with the waves sent far away, and bringing coins only, so that the test's own balls are
    // the only ones on the field and none of them is taken again once cleared.
    void playWithoutWaves() {
        silenceCannon();
        game().coinFequency = 1;
        game().PlayingGame();
        game().yPos = 1000;
        game().leftPoint = game().rightPoint = 5000;
    }
    // Places a ball that stays where it is: with a falling speed of 0 only a weapon can change it.
    // Number, speed and place are set before the ball is activated and MoveBall starts it.
    BallController& ballAt(Vec2 at) {
        BallController* ball = game().GetBallControl();
        ball->number = 9;
        ball->fallingSpeed = 0;
        ball->transform().setPosition(at);
        ball->gameObject().setActive(true);
        ball->MoveBall();
        return *ball;
    }
    // Waits at most ten seconds, in which even the bomb at 5 units a second climbs 50 units. A
    // failed assertion here leaves only this helper, and the calling test goes on.
    void flyUntilGone(BoostUpType kind) {
        for (int f = 0; f < 600 && flying(kind); ++f) frames(1);
        ASSERT_FALSE(flying(kind));
    }
};

TEST_F(BoostUps, EachKindIsOneObjectOfItsTemplateReadyAndInactive) {
    for (BoostUpType kind : kKinds) {
        SCOPED_TRACE(nameOf(kind));
        EXPECT_EQ(weapon(kind).boostUpType, kind);
        EXPECT_FALSE(flying(kind));
    }
    // The tag goes with clearing balls by touch: missile and laser carry it, while the bomb does
    // not and clears only through its bullets.
    EXPECT_EQ(game().missileControl->gameObject().tag(), "Destroy");
    EXPECT_EQ(game().laserControl->gameObject().tag(), "Destroy");
    EXPECT_NE(game().bombControl->gameObject().tag(), "Destroy");
}

struct LaunchCase {
    const char* name;
    BoostUpType kind;
    int stock;
    // When set, the test first makes a launch of its own, which already takes one from the stock.
    bool alreadyFlying;
    bool launches;
    // The stock after both launches, if there are two: "missile_in_flight" starts with 2, the
    // first launch leaves 1 and the refused one changes nothing.
    int stockAfter;
};
// GoogleTest finds this by its name and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class BoostUpLaunch : public BoostUps, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(BoostUpLaunch, ALaunchTakesOneFromTheStockUnlessItIsRefused) {
    const LaunchCase& c = GetParam();
    setStock(c.kind, c.stock);
    if (c.alreadyFlying) {
        launch(c.kind, {0, -6});
        frames(3);
        ASSERT_TRUE(flying(c.kind));
    }
    // Stock and place are read after the preparing launch, so they show the effect of the second
    // one alone.
    const int before = stock(c.kind);
    const Vec2 at = weapon(c.kind).transform().position();
    // Aims at a different point than the preparing launch, so a refused launch that still moved
    // the weapon would be seen.
    launch(c.kind, {1, -5});
    EXPECT_EQ(stock(c.kind), c.stockAfter);
    EXPECT_EQ(flying(c.kind), c.launches || c.alreadyFlying);
    if (!c.launches) {
        EXPECT_EQ(weapon(c.kind).transform().position(), at) << "a refused launch moves nothing";
        EXPECT_EQ(stock(c.kind), before);
    }
}

// Covers each kind with stock, without it and in flight. The debt of -2 must be refused and kept
// as it is, neither raised to 0 nor lowered further. The names use underscores because GoogleTest
// allows no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoostUpLaunch,
    ::testing::Values(LaunchCase{"missile_from_stock", BoostUpType::MISSILE, 2, false, true, 1},
                      LaunchCase{"bomb_from_stock", BoostUpType::BOMB, 1, false, true, 0},
                      LaunchCase{"laser_from_stock", BoostUpType::LASER, 3, false, true, 2},
                      LaunchCase{"missile_without_stock", BoostUpType::MISSILE, 0, false, false, 0},
                      LaunchCase{"bomb_with_a_debt", BoostUpType::BOMB, -2, false, false, -2},
                      LaunchCase{"laser_without_stock", BoostUpType::LASER, 0, false, false, 0},
                      LaunchCase{"missile_in_flight", BoostUpType::MISSILE, 2, true, false, 1},
                      LaunchCase{"bomb_in_flight", BoostUpType::BOMB, 2, true, false, 1},
                      LaunchCase{"laser_in_flight", BoostUpType::LASER, 2, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoostUps, OneOfEachKindMayFlyAtOnce) {
    for (BoostUpType kind : kKinds) setStock(kind, 1);
    launch(BoostUpType::BOMB, {0, -6});
    launch(BoostUpType::LASER, {1, -6});
    frames(2);
    // Launched while the other two have been flying for two frames: being in flight blocks only
    // the same kind.
    launch(BoostUpType::MISSILE, {-1, -6});
    for (BoostUpType kind : kKinds) {
        EXPECT_TRUE(flying(kind)) << nameOf(kind);
        EXPECT_EQ(stock(kind), 0) << nameOf(kind);
    }
}

TEST_F(BoostUps, EachKindClimbsStraightUpAtItsSpeedFromTheMomentOfLaunch) {
    // Units per second, indexed by the enumerator's value: missile, bomb, laser.
    const float speeds[] = {30, 5, 25};
    for (BoostUpType kind : kKinds) {
        SCOPED_TRACE(nameOf(kind));
        setStock(kind, 1);
        launch(kind, {1.5f, -6});
        const float speed = speeds[int(kind)];
        Vec2 p = weapon(kind).transform().position();
        // The launch itself makes the first step. A missile from -6 is at -6 + 30 / 60 = -5.5
        // before any frame runs.
        EXPECT_NEAR(p.y, -6 + speed * kFrame, 1e-4) << "one frame's travel at once";
        frames(10);
        p = weapon(kind).transform().position();
        EXPECT_NEAR(p.x, 1.5f, 1e-5);
        // Ten frames plus the step at launch make eleven: the missile reaches -6 + 11 * 0.5 =
        // -0.5, the bomb about -5.08.
        EXPECT_NEAR(p.y, -6 + 11 * speed * kFrame, 1e-3);
    }
}

TEST_F(BoostUps, AWeaponEndsOnceATenthOfTheScreenAboveTheTop) {
    setStock(BoostUpType::MISSILE, 1);
    launch(BoostUpType::MISSILE, {0, 5});
    // In viewport units the screen's top is 1, so 1.1 is a tenth of its height above.
    const float leaveY = Camera::main()->viewportToWorld({0, 1.1f}).y;
    float lastY = 0;
    while (flying(BoostUpType::MISSILE)) {
        // Read before each frame, so after the loop it holds the last place where the weapon was
        // still flying.
        lastY = weapon(BoostUpType::MISSILE).transform().position().y;
        frames(1);
    }
    EXPECT_GE(lastY, leaveY);
    // The missile moves 0.5 a frame. One step before its last place it must still have been below
    // the line, so it did not fly on any further than needed.
    EXPECT_LT(lastY - 30 * kFrame, leaveY) << "it ended at the first step past the line";
}

TEST_F(BoostUps, EnteringReviveEndsEveryWeaponInFlightAtItsNextStepAndKeepsTheStockSpent) {
    for (BoostUpType kind : kKinds) {
        setStock(kind, 1);
        launch(kind, {0, -6});
    }
    frames(2);
    // The state change alone is not checked here; the weapons end in the following frame, when
    // they take their next step. What the launches cost is not given back.
    game().Revive();
    frames(1);
    for (BoostUpType kind : kKinds) {
        EXPECT_FALSE(flying(kind)) << nameOf(kind);
        EXPECT_EQ(stock(kind), 0) << nameOf(kind);
    }
}

TEST_F(BoostUps, TheBombSpraysSevenFixedDirectionsAtOnceAndKeepsThemWhileItSpins) {
    // Up, both sides and the four diagonals, but nothing straight down. The diagonals are not
    // scaled to length 1, so each axis moves at full speed and those shots travel about 1.41 times
    // as far.
    const std::vector<Vec2> expected = {{0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    setStock(BoostUpType::BOMB, 2);
    launch(BoostUpType::BOMB, {1, -4});
    const Vec2 from{1, -4 + game().bombMovingSpeed * kFrame};  // where its first step took it
    // A reference to the game's own list, so the size checked after 40 frames includes bullets
    // added since.
    const auto& bullets = game().listBulletControl();
    ASSERT_EQ(bullets.size(), 7u);
    const float speed = DataController::GetBulletSpeed();
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bullets[i]->movingDirection, expected[i]) << "in this order";
        Vec2 p = bullets[i]->transform().position();
        // Each bullet has already made its first step when launch returns, just like the bomb, so
        // one frame of travel is added to the starting point.
        EXPECT_NEAR(p.x, from.x + expected[i].x * speed * kFrame, 1e-3);
        EXPECT_NEAR(p.y, from.y + expected[i].y * speed * kFrame, 1e-3);
    }
    frames(40);
    EXPECT_NE(weapon(BoostUpType::BOMB).transform().rotation(), 0) << "it spins";
    ASSERT_GT(bullets.size(), 7u);
    for (const auto& bullet : bullets)
        EXPECT_NE(std::find(expected.begin(), expected.end(), bullet->movingDirection), expected.end())
            << "the spin turns no shot";
    flyUntilGone(BoostUpType::BOMB);
    launch(BoostUpType::BOMB, {0, -4});
    // The same bomb object is launched again. If each launch appended its directions, the list
    // would now hold 14.
    EXPECT_EQ(weapon(BoostUpType::BOMB).listDirection, expected) << "kept, not added to, for the next launch";
}

class BombInterval : public BoostUps, public ::testing::WithParamInterface<int> {};

TEST_P(BombInterval, TheBombFiresAtTheShootingSpeedLevelsInterval) {
    // The level has to be in the store before the wait is read and the bomb is launched, since
    // both depend on it.
    runtime->store.setInt(DataController::SS_Level_PPK, GetParam());
    const float wait = DataController::GetShootingWaitTime();
    setStock(BoostUpType::BOMB, 1);
    Log::Capture log;
    // Counts shots by their log lines, one text for a bullet found for reuse and one for a newly
    // made one. The size of the bullet list would miss the reused ones.
    auto shotsSoFar = [&] { return log.count("找到.") + log.count("新建."); };
    launch(BoostUpType::BOMB, {0, -8});
    // The first volley belongs to the launch itself, so its time is the current time, before any
    // frame.
    std::vector<double> volleys = {Time::time()};
    int shots = shotsSoFar();
    ASSERT_EQ(shots, 7);
    while (volleys.size() < 4) {
        frames(1);
        int now = shotsSoFar();
        // No new lines means the bomb is still waiting; otherwise the whole volley has to arrive
        // within a single frame.
        if (now == shots) continue;
        EXPECT_EQ(now - shots, 7) << "a volley is seven shots";
        shots = now;
        volleys.push_back(Time::time());
    }
    for (std::size_t i = 1; i < volleys.size(); ++i) {
        // Shots can only fall on frames, so an interval is the wait rounded up to the next frame.
        // A wait of 0.31 s, for example, would give 19 frames, about 0.317 s. The 1e-4 absorbs
        // rounding in the sums.
        EXPECT_GE(volleys[i] - volleys[i - 1], wait - 1e-4);
        EXPECT_LT(volleys[i] - volleys[i - 1], wait + kFrame + 1e-4) << "the first frame the wait allows";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BombInterval, ::testing::Values(1, 10, 50));

struct ClearCase {
    const char* name;
    BoostUpType kind;
    bool clearsTheBallsItTouches;
};
void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

class BoostUpClears : public BoostUps, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(BoostUpClears, AMissileOrALaserClearsTheBallsItTouches) {
    const ClearCase& c = GetParam();
    playWithoutWaves();
    game().SetBulletPrefabs({});  // no bullets from the cannon or the bomb: only touching counts
    // Three balls at different heights, at most 0.4 to the side of the weapon's path at x = 3. A
    // weapon that ended at its first hit would leave the upper ones.
    std::vector<BallController*> inPath = {&ballAt({3, -1}), &ballAt({3.4f, 4}), &ballAt({2.6f, 8})};
    // Three units away from the path, to show that only touched balls are cleared and not the
    // whole field.
    BallController& aside = ballAt({0, 2});
    setStock(c.kind, 1);
    launch(c.kind, {3, -6});
    flyUntilGone(c.kind);
    // The two flags must be opposites: a clearing weapon leaves the ball inactive, while the bomb,
    // with no bullets to spray, leaves it active.
    for (BallController* ball : inPath) EXPECT_NE(ball->gameObject().activeSelf(), c.clearsTheBallsItTouches);
    EXPECT_TRUE(aside.gameObject().activeSelf());
    EXPECT_EQ(score().Score, 0) << "clearing scores nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, BoostUpClears,
                         ::testing::Values(ClearCase{"missile", BoostUpType::MISSILE, true},
                                           ClearCase{"laser", BoostUpType::LASER, true},
                                           ClearCase{"bomb_by_touch", BoostUpType::BOMB, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoostUps, CollectingThreeMissilesAndLaunchingOneLeavesTwoMore) {
    // Later checks are relative to this, so the test does not depend on the stock a new game
    // starts with.
    const int before = items().Missiles();
    // A plain object with the "Player" tag and a circle collider does the collecting, without the
    // real cannon and its movement.
    GameObject& cannon = world().create("Catcher");
    cannon.setTag("Player");
    cannon.addComponent<CircleCollider>().radius = 0.5f;
    cannon.transform().setPosition({4, -3});
    for (int i = 0; i < 3; ++i) {
        ItemController* item = game().GetMissileItem();
        item->transform().setPosition({4, -3});
        // With no falling speed the item stays on top of the catcher, so the one frame at the end
        // of the loop is enough for the touch to count.
        item->fallingSpeed = 0;
        item->gameObject().setActive(true);
        item->MoveDown();
        frames(1);
    }
    game().CreateMissile({4, -3});
    // Three collected and one spent by the launch: before + 3 - 1.
    EXPECT_EQ(items().Missiles(), before + 2);
}

}  // namespace
}  // namespace nf
