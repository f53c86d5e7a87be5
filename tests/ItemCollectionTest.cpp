// Falling pick-ups in the real game scene: what a destroyed ball drops, what touching the cannon gives, the
// coin's flight to the counter, and when pick-ups leave play without effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/ServicesContent.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/SpriteRenderer.h"
#include "items/ItemController.h"
#include "items/ItemsManager.h"
#include "player/PlayerController.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::SoundManager;

// Length of one simulated frame in seconds, used to turn speeds per second into distances per
// step.
constexpr float kFrame = 1.0f / 60;

class ItemCollection : public test::GameplayTest {
protected:
    void SetUp() override {
        // The services that hold coins and item stocks are built on top of the loaded scene and
        // get a frame of their own before a test reads them.
        GameplayTest::SetUp();
        buildProgressServices(world());
        frames(1);
    }
    // Something the pick-ups take for the cannon, well away from the real one.
    GameObject& catcher(Vec2 at, const char* tag = "Player") {
        // The tag decides whether a pick-up reacts, so the same object with another tag serves as
        // the counterexample.
        GameObject& o = world().create("Catcher");
        o.setTag(tag);
        o.addComponent<CircleCollider>().radius = 0.5f;
        o.transform().setPosition(at);
        return o;
    }
    ItemController* pooled(ItemType type) {
        switch (type) {
            case ItemType::COIN: return game().GetCoinItem();
            case ItemType::HIDDEN_GUNS: return game().GetHiddenGunsItem();
            case ItemType::MISSILE: return game().GetMissileItem();
            case ItemType::BOMB: return game().GetBombItem();
            case ItemType::LASER: return game().GetLaserItem();
        }
        // Reached only for a value without a case above; drop would then dereference null, so a
        // new item type needs its own case.
        return nullptr;
    }
    // Placed and falling, as the spawners do it.
    ItemController& drop(ItemType type, Vec2 at, float fallingSpeed) {
        ItemController* item = pooled(type);
        // Place and speed come before activation, and MoveDown comes last because it takes the
        // first step at once. After drop returns, the item is already one step below the given
        // point.
        item->transform().setPosition(at);
        item->fallingSpeed = fallingSpeed;
        item->gameObject().setActive(true);
        item->MoveDown();
        return *item;
    }
    std::vector<ItemController*> activeItems() {
        std::vector<ItemController*> items;
        world().findAll(items);
        return items;
    }
    CoinManager& coins() { return *CoinManager::Instance; }
    ItemsManager& stock() { return *ItemsManager::Instance; }
    float height(ItemController& item) { return item.getComponent<SpriteRenderer>()->bounds().height; }
    float limitBottom() { return PlayerController::Instance->limitBottom; }
};

// A setting given outright, or as one of the three draws that CreateBoostUp is about to make: exactly that
// draw, or the float just below it.
struct Frequency {
    // The value counts only while draw is -1; otherwise draw is the index of one of the three
    // random numbers, which are known only once the seed is set.
    float value = 0;
    int draw = -1;
    bool justBelow = false;
    float resolve(const std::array<float, 3>& draws) const {
        if (draw < 0) return value;
        // nextafter gives the closest smaller float. A draw equal to the chance drops something,
        // so this smallest possible change must turn the result around.
        return justBelow ? std::nextafter(draws[draw], 0.0f) : draws[draw];
    }
};
Frequency is(float v) { return {v}; }
Frequency atDraw(int i) { return {0, i, false}; }
Frequency justBelowDraw(int i) { return {0, i, true}; }

struct DropCase {
    const char* name;
    std::uint64_t seed;
    Frequency hiddenGuns, boostUp;
    // Empty means that nothing may drop.
    std::optional<ItemType> dropped;
    // Set only in the cases about the limits 0.5 and 0.8; there the test insists on this exact
    // third draw.
    std::optional<float> r3;  // what the seed was chosen for
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the case.
void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class ItemDrops : public ItemCollection, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ItemDrops, ADestroyedBallDropsByTheThreeDrawsInOrder) {
    const DropCase& c = GetParam();
    runtime->random.setSeed(c.seed);
    // The copy yields the same numbers as the game's generator without advancing it. No frame may
    // run between this and CreateBoostUp, since anything that draws in between would shift the
    // sequence.
    Random ahead = runtime->random;
    const std::array<float, 3> draws = {ahead.value(), ahead.value(), ahead.value()};
    if (c.r3) {
        ASSERT_EQ(draws[2], *c.r3) << "the seed no longer gives the draw this case is about";
    }
    game().hiddenGunsFrequency = c.hiddenGuns.resolve(draws);
    game().boostUpFrequency = c.boostUp.resolve(draws);

    // The rule the cases pin down: a first draw up to the extra guns chance gives extra guns.
    // Otherwise a second draw up to the boost-up chance lets the third choose: below 0.5 a
    // missile, below 0.8 a bomb, from there on a laser.
    game().CreateBoostUp({2, 3});
    std::vector<ItemController*> items = activeItems();
    if (!c.dropped) {
        EXPECT_TRUE(items.empty());
        return;
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->itemType, *c.dropped);
    EXPECT_FLOAT_EQ(items[0]->fallingSpeed, game().currentBallFallingSpeed);
    EXPECT_NEAR(items[0]->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(items[0]->transform().position().y, 3 - game().currentBallFallingSpeed * kFrame, 1e-5)
        << "placed where the ball was, and the fall begins at once";
}

// Seeds 3677966, 746435, 8625124 and 8575808 were found by trying seeds in order until the third draw came
// out as wanted (with a first draw above 0.1 and a second one of 0.5 at most).
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemDrops,
    ::testing::Values(
        DropCase{"r1_equal_to_the_extra_guns_chance_drops_extra_guns", 1, atDraw(0), is(0), ItemType::HIDDEN_GUNS, std::nullopt},
        DropCase{"r1_above_it_and_r2_above_the_boost_up_chance_drops_nothing", 1, justBelowDraw(0), justBelowDraw(1),
                 std::nullopt, std::nullopt},
        DropCase{"r2_equal_to_the_boost_up_chance_drops_a_boost_up", 746435, is(0.1f), atDraw(1), ItemType::BOMB, std::nullopt},
        DropCase{"no_boost_up_chance_drops_nothing", 746435, is(0.1f), is(0), std::nullopt, std::nullopt},
        DropCase{"r3_just_below_half_is_a_missile", 3677966, is(0.1f), is(0.5f), ItemType::MISSILE, 0.49999994f},
        DropCase{"r3_of_exactly_half_is_a_bomb", 746435, is(0.1f), is(0.5f), ItemType::BOMB, 0.5f},
        DropCase{"r3_just_below_0_8_is_a_bomb", 8625124, is(0.1f), is(0.5f), ItemType::BOMB, 0.79999995f},
        DropCase{"r3_of_exactly_0_8_is_a_laser", 8575808, is(0.1f), is(0.5f), ItemType::LASER, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemCollection, WithCertainExtraGunsNoBoostUpEverDrops) {
    // No first draw is above 1, so the boost-up chance is never consulted, although it is certain
    // as well.
    game().hiddenGunsFrequency = 1;
    game().boostUpFrequency = 1;
    for (int i = 0; i < 300; ++i) {
        game().CreateBoostUp({0, 0});
        std::vector<ItemController*> items = activeItems();
        ASSERT_EQ(items.size(), 1u);
        ASSERT_EQ(items[0]->itemType, ItemType::HIDDEN_GUNS) << "drop " << i;
        // Switching the item off takes it out of the active ones, so the next round again expects
        // exactly one.
        items[0]->gameObject().setActive(false);
    }
}

struct CollectCase {
    const char* name;
    ItemType type;
    const char* touchedTag;
    // The four numbers are changes, not totals, so a case does not depend on what the player owned
    // before.
    int coins, missiles, bombs, lasers;
    // True for a coin in two ways: a collected one is still flying to the counter, and one that
    // met something else was not taken at all.
    bool staysActive;
    bool sounds;
};
void PrintTo(const CollectCase& c, std::ostream* out) { *out << c.name; }

class ItemCollect : public ItemCollection, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(ItemCollect, TouchingTheCannonAppliesThePickUpAtOnce) {
    const CollectCase& c = GetParam();
    catcher({4, -2}, c.touchedTag);
    const int coinsBefore = coins().Coins(), missiles = stock().Missiles(), bombs = stock().Bombs(),
              lasers = stock().Lasers();
    const int soundsBefore = SoundManager::Instance->item.simultaneousPlayCount;
    // Dropped right on the catcher at speed 0, so the contact happens in the first frame and does
    // not depend on falling.
    ItemController& item = drop(c.type, {4, -2}, 0);
    frames(1);
    EXPECT_EQ(coins().Coins() - coinsBefore, c.coins);
    EXPECT_EQ(stock().Missiles() - missiles, c.missiles);
    EXPECT_EQ(stock().Bombs() - bombs, c.bombs);
    EXPECT_EQ(stock().Lasers() - lasers, c.lasers);
    EXPECT_EQ(item.gameObject().activeSelf(), c.staysActive);
    EXPECT_EQ(SoundManager::Instance->item.simultaneousPlayCount - soundsBefore, c.sounds ? 1 : 0);
}

// The function at the end turns each case's name into part of the test's name, for which
// GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemCollect,
    ::testing::Values(CollectCase{"coin_adds_one_and_flies_off", ItemType::COIN, "Player", 1, 0, 0, 0, true, true},
                      CollectCase{"extra_guns_go", ItemType::HIDDEN_GUNS, "Player", 0, 0, 0, 0, false, true},
                      CollectCase{"missile_adds_to_the_stock", ItemType::MISSILE, "Player", 0, 1, 0, 0, false, true},
                      CollectCase{"bomb_adds_to_the_stock", ItemType::BOMB, "Player", 0, 0, 1, 0, false, true},
                      CollectCase{"laser_adds_to_the_stock", ItemType::LASER, "Player", 0, 0, 0, 1, false, true},
                      CollectCase{"a_coin_passes_anything_else", ItemType::COIN, "Ball", 0, 0, 0, 0, true, false},
                      CollectCase{"a_missile_passes_anything_else", ItemType::MISSILE, "Untagged", 0, 0, 0, 0, true,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemCollection, ACollectedCoinFliesToTheCounterAndOnlyThenReturnsToItsPool) {
    GameObject& cannon = catcher({4, -2});
    ItemController& coin = drop(ItemType::COIN, {4, -2}, 3);
    const int before = coins().Coins();
    frames(1);
    ASSERT_EQ(coins().Coins(), before + 1) << "credited at the moment of contact";
    const Vec2 target = ItemController::CoinTarget();

    Vec2 last = coin.transform().position();
    float narrowest = 1;
    // Starts at 1 because the frame of the contact has already run.
    int flown = 1;
    for (; coin.gameObject().activeSelf() && flown < 90; ++flown) {
        // The pool may make another coin to answer this, but it must not give out the one in
        // flight, or a new drop would pull it off its way.
        EXPECT_NE(game().GetCoinItem(), &coin) << "not handed out again while it flies";
        if (flown == 20) {
            cannon.transform().setPosition(coin.transform().position());  // touched again on its way
        }
        // Saved before each frame, so after the loop it holds the place where the coin was last
        // seen active.
        last = coin.transform().position();
        // The spin changes the horizontal scale, and the absolute value counts a mirrored coin by
        // its width.
        narrowest = std::min(narrowest, std::abs(coin.transform().localScale().x));
        frames(1);
    }
    EXPECT_GE(flown, 60);
    EXPECT_LE(flown, 62) << "a one-second flight";
    EXPECT_NEAR(last.x, target.x, 1e-4);
    EXPECT_NEAR(last.y, target.y, 1e-4) << "it arrives exactly on its last frame";
    EXPECT_LT(narrowest, 0.2f) << "it spun on the way";
    EXPECT_EQ(coin.transform().localScale(), (Vec2{1, 1})) << "back in the pool facing the player";
    EXPECT_EQ(coins().Coins(), before + 1) << "a second touch on the way gave nothing more";
    EXPECT_EQ(game().GetCoinItem(), &coin);
}

TEST_F(ItemCollection, APickUpWhoseTopPassesBelowTheCannonsLineVanishesWithoutEffect) {
    struct Case {
        // Each case is named by where the top lies after the step that drop takes at once. In the
        // first, 0.05 - 0.1 is already below the line, so the coin goes in frame 1. In the second,
        // 0.15 - 0.1 is still above; frame 1 moves it below and frame 2 removes it.
        const char* name;
        float topAboveLine;
        float fallPerFrame;
        int framesUntilGone;  // 0: never
    };
    const Case cases[] = {
        {"its top is below the line after the first step", 0.05f, 0.1f, 1},
        {"its top is still above the line after the first step", 0.15f, 0.1f, 2},
        {"resting with its top just above the line", 0.01f, 0, 0},
    };
    const int coinsBefore = coins().Coins();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The coin is still inactive, so the pool hands out the same one again inside drop. It is
        // fetched early because its height is needed to work out y.
        ItemController& coin = *game().GetCoinItem();
        const float y = limitBottom() + c.topAboveLine - height(coin);
        // The case gives a distance per frame; dividing by the frame length makes it a speed, so
        // 0.1 becomes 6 units a second.
        drop(ItemType::COIN, {4, y}, c.fallPerFrame / kFrame);
        int gone = 0;
        for (int f = 1; f <= 30 && !gone; ++f) {
            frames(1);
            if (!coin.gameObject().activeSelf()) gone = f;
        }
        EXPECT_EQ(gone, c.framesUntilGone);
        coin.gameObject().setActive(false);
    }
    EXPECT_EQ(coins().Coins(), coinsBefore);
}

TEST_F(ItemCollection, APickUpThatTouchesTheCannonBeforeItsLineIsCollected) {
    // A speed of 60 is one unit per frame. The step inside drop brings the bomb to 1 above the
    // line, within reach of the catcher at 0.6, before it can pass the line.
    ItemController& bomb = drop(ItemType::BOMB, {4, limitBottom() + 2}, 60);
    catcher({4, limitBottom() + 0.6f});
    const int before = stock().Bombs();
    frames(10);
    EXPECT_FALSE(bomb.gameObject().activeSelf());
    EXPECT_EQ(stock().Bombs(), before + 1);
}

TEST_F(ItemCollection, EnteringReviveTakesEveryFallingPickUpAwayAtItsNextStep) {
    std::vector<ItemController*> falling = {&drop(ItemType::COIN, {-3, 5}, 1.5f), &drop(ItemType::MISSILE, {0, 0}, 1.5f),
                                            &drop(ItemType::LASER, {3, -5}, 4)};
    frames(5);
    const int missiles = stock().Missiles();
    game().Revive();
    // The state change itself removes nothing; each item notices it when it next moves, so all
    // three are still there right after the call.
    for (ItemController* item : falling) EXPECT_TRUE(item->gameObject().activeSelf()) << "until its next step";
    frames(1);
    EXPECT_TRUE(activeItems().empty());
    // The missile was taken away, not collected, so the stock must stay as it was.
    EXPECT_EQ(stock().Missiles(), missiles);
}

TEST_F(ItemCollection, APickUpFallsOnAtTheRaisedSpeedFromItsNextStep) {
    game().PlayingGame();
    game().yPos = 1000;  // no waves in the way
    game().leftPoint = game().rightPoint = 5000;
    ItemController& item = drop(ItemType::BOMB, {-4, 5}, game().currentBallFallingSpeed);
    frames(2);
    // Adds exactly one period to a score of 0, which reaches the first multiple and triggers one
    // raise.
    score().AddScore(game().scoreToIncreaseBallFallingSpeed);
    frames(1);  // the ramp raises the speed after the item's step of this frame
    ASSERT_FLOAT_EQ(item.fallingSpeed, game().currentBallFallingSpeed);
    // Measured after the raise, so the next frame's fall shows whether the new speed is really
    // used and not merely stored.
    const float y = item.transform().position().y;
    frames(1);
    EXPECT_NEAR(y - item.transform().position().y, game().currentBallFallingSpeed * kFrame, 1e-4);
}

// Uses the plain runtime without loading the game scene, so there is no coin counter to aim at.
class CoinTargetTest : public test::RuntimeTest {};

TEST_F(CoinTargetTest, WithoutAGameScreenCoinsFlyToTheTopLeftCornerOfTheScreen) {
    Camera& camera = world().create("Camera").addComponent<Camera>();
    camera.orthographicSize = 10;
    const Vec2 target = ItemController::CoinTarget();
    // The camera stays at the origin with a half height of 10, so the top left corner is
    // (-halfWidth, 10).
    EXPECT_NEAR(target.x, -camera.halfWidth(), 1e-4);
    EXPECT_NEAR(target.y, 10, 1e-4);
}

}  // namespace
}  // namespace nf
