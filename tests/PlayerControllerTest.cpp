// The cannon on the real scene "Gameplay": the drag, the volleys, extra guns, bullet types from the merge
// board, the character it wears, and the way to the revive offer.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "ads/ShareManager.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "items/ItemController.h"
#include "merge/BulletConfig.h"
#include "merge/GameController.h"
#include "merge/Slot.h"
#include "merge/Utils.h"
#include "player/PlayerController.h"
#include "player/PlayerDump.h"
#include "screens/CharacterManager.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

using Pointer = PointerEvent::Kind;

// The tests drive the cannon through a running game: pointer events go in as screen points, whole
// frames run, and the results are read back from object positions, game state, the log and the
// JSON dump. No test watches the firing itself. Shots are worked out afterwards from the live
// bullets, by stepping each one back to the tip of a gun, so they have to be read straight after
// the frame or call that fired them. Weapons are set before play() starts the game, because the
// first volley leaves inside that call. All tests share the singletons of the loaded scene, and
// pick-ups take a chosen seed where the number of guns matters.
struct Shot {
    const GameObject* weapon;
    Vec2 from;
    Vec2 direction;
};

// The bound is inclusive. Positions traced back from a moving bullet are compared with the wider
// 1e-3, since they carry the rounding of a subtraction and a product.
bool near(Vec2 a, Vec2 b, float tolerance = 1e-4f) { return distance(a, b) <= tolerance; }

class PlayerCannon : public test::GameplayTest {
protected:
    // Instance is read again on each call and not kept, so the helper still gives the current
    // cannon after a test has loaded the scene anew.
    PlayerController& cannon() { return *PlayerController::Instance; }
    Camera& camera() { return *Camera::main(); }
    Vec2 at() { return cannon().transform().position(); }
    // Dereferences without a check, so the handle must refer to an existing gun. Hidden guns are
    // fine.
    GameObject& gun(const ObjectHandle& handle) { return *handle.get(); }

    // A game in which no wave ever brings a ball: only the test's own objects move.
    void play() {
        game().PlayingGame();
        game().yPos = 1000;
        game().leftPoint = game().rightPoint = 5000;
    }

    // One pointer event at a world point, and the frame that sees it.
    void pointer(Pointer kind, Vec2 world) {
        // The event waits in the input until a frame runs, so one call is one event in one frame.
        // To put two events in the same frame, inject the first directly and use this for the
        // second.
        runtime->input.inject({kind, camera().worldToScreen(world)});
        frames(1);
    }

    // The tip of a gun's picture, where its shots leave.
    Vec2 tip(const GameObject& g) {
        // Half the picture's scaled height along the gun's own up direction: a picture 1 unit high
        // at scale 0.5 puts the tip 0.25 from the gun's position.
        const Transform& t = g.transform();
        return t.position() + t.up() * (g.getComponent<SpriteRenderer>()->size().y * t.lossyScale().y / 2);
    }

    // Where a weapon's shots leave a gun: its tip, moved sideways by the weapon's place in the list, 0.28
    // units apart and centred on the tip.
    Vec2 muzzle(const GameObject& g, const GameObject* weapon) {
        // The list must hold at least one weapon, because the row is chosen by its size less one.
        // The index is the weapon's place in the current list, so changing the list while bullets
        // are in flight changes the muzzle worked out for them.
        const auto& weapons = game().BulletPrefabs();
        const std::size_t i = std::size_t(std::find(weapons.begin(), weapons.end(), weapon) - weapons.begin());
        static const std::vector<std::vector<float>> offsets = {{0}, {-0.14f, 0.14f}, {-0.28f, 0, 0.28f}};
        EXPECT_LE(weapons.size(), offsets.size()) << "the volley tests use up to three weapons";
        // EXPECT_LE reports a longer list but does not stop the test, so the size is capped here
        // to keep the lookup inside the table. Two weapons take the second row, which puts the
        // second of them 0.14 to the side.
        const std::vector<float>& row = offsets[std::min(weapons.size(), offsets.size()) - 1];
        // The sideways step turns with the gun, so the muzzles stay in a row across a leaning
        // barrel too. A weapon that is not in the list gets no sideways step.
        return tip(g) + Vec2{1, 0}.rotated(g.transform().rotation()) * (i < row.size() ? row[i] : 0);
    }

    // The bullets fired in the latest step of the volley routine, each traced back one step to where it left.
    std::vector<Shot> freshShots() {
        std::vector<Shot> shots;
        // Hidden guns are searched as well, so a shot that wrongly left one would be counted and
        // would break the total in expectVolley.
        const GameObject* guns[] = {&gun(cannon().centerGun), &gun(cannon().leftGun), &gun(cannon().rightGun)};
        for (const auto& ref : game().listBulletControl()) {
            const BulletController* b = ref.get();
            if (!b || !b->gameObject().activeSelf()) continue;
            // Undoes exactly one step, with the length of the latest frame. The direction is not
            // of unit length: (0.2, 1) is about 1.02 long, so it is multiplied in as it is. At a
            // speed of 12 and a frame of 1/60 second, a straight shot goes back 0.2. Bullets from
            // earlier volleys land far from any muzzle and drop out, provided the gun has not
            // moved since the shot.
            Vec2 from = b->transform().position() - b->movingDirection * (b->movingSpeed * Time::deltaTime());
            for (const GameObject* g : guns)
                if (near(from, muzzle(*g, b->madeFrom), 1e-3f)) shots.push_back({b->madeFrom, from, b->movingDirection});
        }
        return shots;
    }
    // Runs a frame before it looks, so a volley already on screen is not returned a second time.
    // Sixty frames are one second, more than two volley intervals. An empty result means nothing
    // was fired, and the caller's count then fails.
    std::vector<Shot> nextVolley() {
        for (int f = 0; f < 60; ++f) {
            frames(1);
            if (auto shots = freshShots(); !shots.empty()) return shots;
        }
        return {};
    }

    // Every gun fires straight along its own up direction and about 11.3° to either side, once per weapon.
    void expectVolley(const std::vector<Shot>& shots, const std::vector<const GameObject*>& guns,
                      const std::vector<const GameObject*>& weapons) {
        // Two guns with two weapons make 2 * 2 * 3 = 12 shots. Together with the search below,
        // which wants each combination exactly once, the total rules out stray shots.
        EXPECT_EQ(shots.size(), guns.size() * weapons.size() * 3);
        for (const GameObject* g : guns) {
            // The three local directions are turned by the gun's rotation before they are
            // compared, so a leaning gun has to carry its whole spread with it.
            const float turn = g->transform().rotation();
            for (const GameObject* weapon : weapons)
                for (Vec2 local : {Vec2{0, 1}, Vec2{-0.2f, 1}, Vec2{0.2f, 1}}) {
                    int n = 0;
                    for (const Shot& s : shots)
                        n += s.weapon == weapon && near(s.from, muzzle(*g, weapon), 1e-3f) &&
                             near(s.direction, local.rotated(turn));
                    // Exactly one, not at least one: the total alone would still be right if one
                    // shot were doubled and another left out.
                    EXPECT_EQ(n, 1) << g->name() << " " << weapon->name() << " (" << local.x << ", " << local.y << ")";
                }
        }
    }

    // The returned pointer identifies the weapon: it goes into the weapon list, and a bullet's
    // madeFrom is compared with it. The template has no picture, as nothing here measures one.
    const GameObject* bulletTemplate(const std::string& name) {
        GameObject& t = world().createTemplate(name);
        t.setTag("Bullet");
        t.addComponent<CircleCollider>().radius = 0.1f;
        t.addComponent<BulletController>();
        return &t;
    }

    // A pick-up resting on the cannon; the cannon touches it in the next frame. The seed, when given, is the
    // one the random generator starts from in that frame.
    void touch(ItemController* item, std::optional<std::uint64_t> seed = std::nullopt) {
        // This ASSERT leaves only the helper, and the calling test goes on. The item is then not
        // placed and no frame runs.
        ASSERT_NE(item, nullptr);
        item->transform().setPosition(at());
        item->gameObject().setActive(true);
        if (seed) runtime->random.setSeed(*seed);
        frames(1);
    }
    // A seed whose first draw gives three guns, or one whose first draw gives two.
    static std::uint64_t seedFor(bool threeGuns) {
        // Tries seeds upwards on a generator of its own, so the game's generator is left alone and
        // the answer is the same in each run. The comparison must match the one that decides the
        // pick-up: a first draw up to and including tripleGunsChance means three guns.
        for (std::uint64_t s = 1;; ++s) {
            Random r(s);
            if ((r.value() <= PlayerController::tripleGunsChance) == threeGuns) return s;
        }
    }
    // Sixty frames make a second. Rounding to the nearest frame keeps float error from losing one:
    // 0.9 gives 54 frames and 0.2 gives 12.
    void wait(float seconds) { frames(int(std::lround(seconds * 60))); }
};

// ---- drag ----------------------------------------------------------------------------------------

TEST_F(PlayerCannon, TheDragMovesByTheFingersSignedMovementAndStopsExactlyAtTheLimits) {
    play();
    const float left = cannon().limitLeft, right = cannon().limitRight;
    const float bottom = cannon().limitBottom, top = cannon().limitTop;
    struct Case {
        const char* what;
        Vec2 start;
        std::vector<Vec2> finger;  // pressed at the first point, then moved through the others
        Vec2 end;
    };
    // The end is the start plus the finger's signed movement, clamped to the limits: from (1, 2)
    // to (-1, 1.5) is (-2, -0.5), which takes (0, -6) to (-2, -6.5). The cases that cross zero
    // would fail if distances from zero were compared, as -0.3 to 0.2 would then count as -0.1 and
    // not as 0.5. In the last case the part of the movement lost at the bound is not owed: the way
    // back of 0.5 moves the cannon at once.
    const Case cases[] = {
        {"right across x = 0", {0, -6}, {{-0.3f, 0}, {0.2f, 0}}, {0.5f, -6}},
        {"left across x = 0", {1, -6}, {{0.2f, 1}, {-0.3f, 1}}, {0.5f, -6}},
        {"up across y = 0", {0, -6}, {{0, -0.4f}, {0, 0.6f}}, {0, -5}},
        {"down and left at once", {0, -6}, {{1, 2}, {-1, 1.5f}}, {-2, -6.5f}},
        {"steps add up", {0, -6}, {{0, 0}, {0.5f, 0}, {1.5f, -0.5f}, {1, -0.5f}}, {1, -6.5f}},
        {"stops at the left bound", {left + 0.1f, -6}, {{0, 0}, {-1, 0}}, {left, -6}},
        {"stops at the right bound", {right - 0.1f, -6}, {{0, 0}, {2, 0}}, {right, -6}},
        {"stops at the top", {0, top - 0.2f}, {{0, 0}, {0, 1}}, {0, top}},
        {"stops at the bottom", {0, bottom + 0.2f}, {{0, 0}, {0, -1}}, {0, bottom}},
        {"leaves a bound the other way", {left, -6}, {{0, 0}, {-1, 0}, {-0.5f, 0}}, {left + 0.5f, -6}},
    };
    for (const Case& c : cases) {
        // The cannon is placed before the press, so the press frame can show that touching down
        // alone does not pull it to the finger.
        cannon().transform().setPosition(c.start);
        pointer(Pointer::Press, c.finger[0]);
        EXPECT_TRUE(near(at(), c.start)) << c.what << ": the press frame does not move";
        for (std::size_t i = 1; i < c.finger.size(); ++i) pointer(Pointer::Move, c.finger[i]);
        EXPECT_TRUE(near(at(), c.end)) << c.what << ": at (" << at().x << ", " << at().y << ")";
        // Ends this drag, so the next case starts with a press of its own and takes nothing from
        // this finger position.
        pointer(Pointer::Release, c.finger.back());
    }
}

TEST_F(PlayerCannon, APressAndAMoveInOneFrameCountAsThePress) {
    play();
    cannon().transform().setPosition({0, -6});
    // Injected without a frame, so the press and the move on the next line reach the game
    // together.
    runtime->input.inject({Pointer::Press, camera().worldToScreen({0, 0})});
    pointer(Pointer::Move, {1, 0});
    EXPECT_TRUE(near(at(), {0, -6}));
    // The press frame ended with the pointer at 1, so going to 1.5 is worth 0.5. Measured from the
    // press at 0, the cannon would end at 1.5.
    pointer(Pointer::Move, {1.5f, 0});
    EXPECT_TRUE(near(at(), {0.5f, -6})) << "measured from where the pointer was in the press frame";
}

TEST_F(PlayerCannon, APressThatBeginsOnTheInterfaceNeverDragsOneThatCrossesItDoes) {
    play();
    GameObject& panel = world().create("panel");
    auto& rect = panel.addComponent<UiRect>();
    // Both anchors sit on the same corner, so the panel keeps its fixed size and its place can be
    // given as the screen position of world (0, 0), where the first press lands.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = {300, 300};
    rect.setAnchoredPosition(camera().worldToScreen({0, 0}));
    panel.addComponent<UiImage>();
    frames(1);

    cannon().transform().setPosition({0, -6});
    pointer(Pointer::Press, {0, 0});
    pointer(Pointer::Move, {0.5f, 0});
    pointer(Pointer::Move, {3, 1});
    EXPECT_TRUE(near(at(), {0, -6})) << "not even once the finger has left the panel";
    pointer(Pointer::Release, {3, 1});

    // This press begins beside the panel. The finger goes from -3 over the panel at 0 to 1, and
    // all 4 units count, including those made above the panel.
    pointer(Pointer::Press, {-3, 0});
    pointer(Pointer::Move, {0, 0});
    pointer(Pointer::Move, {1, 0});
    EXPECT_TRUE(near(at(), {4, -6}));
}

TEST_F(PlayerCannon, OnlyAGameInPlayMovesIt) {
    struct Case {
        const char* state;
        std::function<void()> reach;
    };
    // The order matters because the cases follow each other in one game: Prepare is the state the
    // scene starts in, the offer is reached from play, and the game over comes after the offer.
    const Case cases[] = {
        {"Prepare", [] {}},
        {"Revive", [this] {
             play();
             game().Revive();
         }},
        {"GameOver", [this] { game().GameOver(); }},
    };
    for (const Case& c : cases) {
        c.reach();
        // Checked first, so that a cannon standing still is not taken for a pass when the state
        // was never reached.
        ASSERT_STREQ(gameStateName(game().GetGameState()), c.state);
        cannon().transform().setPosition({0, -6});
        pointer(Pointer::Press, {0, 0});
        pointer(Pointer::Move, {1, 1});
        EXPECT_TRUE(near(at(), {0, -6})) << c.state;
        pointer(Pointer::Release, {1, 1});
    }
}

TEST_F(PlayerCannon, ADragStopsWhenPlayStopsAndNeedsANewPressAfterARevive) {
    play();
    cannon().transform().setPosition({0, -6});
    pointer(Pointer::Press, {0, 0});
    pointer(Pointer::Move, {1, 0});
    ASSERT_TRUE(near(at(), {1, -6}));
    game().Revive();
    // The finger stays down from here until the release below, through the offer and back into
    // play. Neither of its two moves may shift the cannon.
    pointer(Pointer::Move, {2, 0});
    EXPECT_TRUE(near(at(), {1, -6}));
    game().SetContinueGame();
    pointer(Pointer::Move, {2.5f, 0});
    EXPECT_TRUE(near(at(), {1, -6})) << "the finger held through the offer does not pull it along";
    pointer(Pointer::Release, {2.5f, 0});
    // Only this new press starts a drag again: from x = 1, a movement of -1 ends at 0.
    pointer(Pointer::Press, {0, 0});
    pointer(Pointer::Move, {-1, 0});
    EXPECT_TRUE(near(at(), {0, -6}));
}

// ---- volleys -------------------------------------------------------------------------------------

TEST_F(PlayerCannon, OneGunFiresThreeShotsOfEveryWeaponAtOnceAndEveryFourTenthsOfASecond) {
    const std::vector<const GameObject*> weapons = {bulletTemplate("Spark"), bulletTemplate("Flake")};
    // Set before play(), because the first volley is read with no frame in between and so must
    // already carry these two weapons.
    game().SetBulletPrefabs(weapons);
    play();
    const GameObject& centre = gun(cannon().centerGun);
    EXPECT_TRUE(centre.activeSelf());
    EXPECT_FALSE(gun(cannon().leftGun).activeSelf());
    EXPECT_FALSE(gun(cannon().rightGun).activeSelf());
    const std::vector<Shot> first = freshShots();
    expectVolley(first, {&centre}, weapons);
    std::vector<float> turns;
    // The angle is measured from straight up, positive to the left, and rounded to hundredths of a
    // degree so the floats can be compared exactly. For (0.2, 1) it is atan(0.2), or 11.31
    // degrees, with a minus sign as it points right.
    for (const Shot& s : first) turns.push_back(std::round(std::atan2(-s.direction.x, s.direction.y) * 18000 / 3.14159265f) / 100);
    // Bullets are listed in no promised order, so the angles are sorted before they are compared.
    std::sort(turns.begin(), turns.end());
    EXPECT_EQ(turns, (std::vector<float>{-11.31f, -11.31f, 0, 0, 11.31f, 11.31f})) << "degrees from straight up";

    const double firstAt = runtime->clock.gameTime;
    auto shots = nextVolley();
    // 0.4 seconds are 24 frames. A volley can only appear on a whole frame, so one frame either
    // way is allowed, and the last term covers rounding.
    EXPECT_NEAR(runtime->clock.gameTime - firstAt, 0.4, 1.0 / 60 + 1e-6);
    expectVolley(shots, {&centre}, weapons);
}

TEST_F(PlayerCannon, ExtraGunsFireTheSpreadFromEachShownGunAlongItsOwnUpDirection) {
    const std::vector<const GameObject*> weapons = {bulletTemplate("Spark"), bulletTemplate("Flake")};
    game().SetBulletPrefabs(weapons);
    struct Case {
        bool threeGuns;
        int gunCount;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
        play();
        // The seed decides whether this pick-up gives two or three guns. The volley fired by
        // play() has already left the single gun, so the check below waits for the next one.
        touch(game().GetHiddenGunsItem(), seedFor(c.threeGuns));
        ASSERT_EQ(cannon().GetGunCount(), c.gunCount);
        std::vector<Shot> shots = nextVolley();
        GameObject& centre = gun(cannon().centerGun);
        GameObject& left = gun(cannon().leftGun);
        GameObject& right = gun(cannon().rightGun);
        EXPECT_EQ(centre.activeSelf(), c.gunCount == 3);
        EXPECT_TRUE(left.activeSelf() && right.activeSelf());
        // A positive rotation turns counter-clockwise, which leans the left gun to the left.
        EXPECT_GT(left.transform().rotation(), 0) << "the side guns lean outwards";
        EXPECT_LT(right.transform().rotation(), 0);
        // With two guns the centre one is hidden and must stay silent: 2 * 2 * 3 = 12 shots are
        // expected, and 18 once it joins in.
        std::vector<const GameObject*> shown = {&left, &right};
        if (c.gunCount == 3) shown.push_back(&centre);
        expectVolley(shots, shown, weapons);
        // Ends the extra guns. Without it the next case's pick-up would come while they are still
        // running and would be ignored.
        game().Revive();
    }
}

TEST_F(PlayerCannon, WithoutWeaponsAVolleyFiresNothingAndTheRoutineGoesOn) {
    game().SetBulletPrefabs({});
    play();
    // One second covers at least two volley times, so the routine has met the empty list more than
    // once before a weapon is added.
    frames(60);
    EXPECT_EQ(world().countActive<BulletController>(), 0);
    // The list changes in the middle of play and play() is not called again, so the three shots
    // show that the routine is still running and reads the current list for each volley.
    game().SetBulletPrefabs({bulletTemplate("Spark")});
    EXPECT_EQ(nextVolley().size(), 3u);
}

TEST_F(PlayerCannon, AfterAReviveItFiresAgainWithOneGunFromWhereItStood) {
    play();
    cannon().transform().setPosition({2, -7});
    touch(game().GetHiddenGunsItem(), seedFor(true));
    ASSERT_EQ(cannon().GetGunCount(), 3);
    game().Revive();
    int shotsWhileHidden = 0;
    // Thirty frames are half a second, longer than the 0.4 between volleys, so a routine still
    // firing behind the offer would be seen.
    for (int f = 0; f < 30; ++f) {
        frames(1);
        shotsWhileHidden += int(freshShots().size());
    }
    EXPECT_EQ(shotsWhileHidden, 0);

    // Back in play within one volley interval of the last volley.
    game().SetContinueGame();
    EXPECT_EQ(cannon().GetGunCount(), 1);
    EXPECT_TRUE(near(at(), {2, -7}));
    expectVolley(freshShots(), {&gun(cannon().centerGun)}, game().BulletPrefabs());
    game().Revive();
    // Three frames are far shorter than a volley interval. A routine left waiting from before the
    // offer would still be there on the return and would fire beside the new one.
    frames(3);
    game().SetContinueGame();
    int shots = 0;
    // In 110 frames volleys fall due at about 24, 48, 72 and 96, and the next only at about 120.
    // The volley fired by the return itself is not counted, because each count follows a frame.
    // Four volleys of three shots make 12, and a second routine would add its own.
    for (int f = 0; f < 110; ++f) {
        frames(1);
        shots += int(freshShots().size());
    }
    EXPECT_EQ(shots, 4 * 3) << "one volley routine, not one per return to play";
}

// ---- extra guns ----------------------------------------------------------------------------------

TEST_F(PlayerCannon, ExtraGunsLastTheirTimeAndASecondPickUpNeitherLengthensNorUpgradesThem) {
    // Different times for two and three guns let the checks tell which period is running: an
    // upgrade or a restart at the second pick-up would change the count or the end.
    game().doubleGunsTime = 2;
    game().tripleGunsTime = 1;
    play();
    touch(game().GetHiddenGunsItem(), seedFor(false));
    ASSERT_EQ(cannon().GetGunCount(), 2);
    wait(1);
    // One second into the two-second period. Restarted here, the guns would last until about three
    // seconds, but they must be gone after the waits of 0.9 and 0.2 that follow.
    touch(game().GetHiddenGunsItem(), seedFor(true));
    EXPECT_EQ(cannon().GetGunCount(), 2);
    wait(0.9f);
    EXPECT_EQ(cannon().GetGunCount(), 2);
    wait(0.2f);
    EXPECT_EQ(cannon().GetGunCount(), 1) << "ends two seconds after the first pick-up";

    // With the period over, a pick-up counts again, and this one runs for the one second of three
    // guns.
    touch(game().GetHiddenGunsItem(), seedFor(true));
    EXPECT_EQ(cannon().GetGunCount(), 3);
    wait(0.9f);
    EXPECT_EQ(cannon().GetGunCount(), 3);
    wait(0.2f);
    EXPECT_EQ(cannon().GetGunCount(), 1);
}

TEST_F(PlayerCannon, APeriodFromBeforeAReviveDoesNotCutShortOneWonAfterIt) {
    game().doubleGunsTime = 2;
    play();
    touch(game().GetHiddenGunsItem(), seedFor(false));
    wait(0.5f);
    game().Revive();
    game().SetContinueGame();
    EXPECT_EQ(cannon().GetGunCount(), 1);
    wait(0.5f);
    // About one second after the first pick-up, whose period would have ended at two. This one
    // runs until about three, so the check at 2.5 finds two guns only if the old timer no longer
    // acts, and the check at 3.1 finds one.
    touch(game().GetHiddenGunsItem(), seedFor(false));
    wait(1.5f);
    EXPECT_EQ(cannon().GetGunCount(), 2) << "past the end of the period won before the revive";
    wait(0.6f);
    EXPECT_EQ(cannon().GetGunCount(), 1);
}

TEST_F(PlayerCannon, ExtraGunsEndAtTheReviveAndTheDumpSaysSoThroughTheGameOver) {
    play();
    touch(game().GetHiddenGunsItem(), seedFor(true));
    ASSERT_EQ(cannon().GetGunCount(), 3);
    nlohmann::json j;
    // The offer comes while the three guns still have time left, so the count of 1 is due to the
    // offer and not to the period running out.
    game().Revive();
    describePlayer(j);
    EXPECT_EQ(j["gunCount"], 1) << "at the revive offer";
    game().GameOver();
    describePlayer(j);
    EXPECT_EQ(j["gunCount"], 1) << "at the game over";
}

TEST_F(PlayerCannon, EveryPickUpButACoinExplodesOnTheCannon) {
    struct Case {
        const char* what;
        // A pointer to a member function, so that one loop can ask the game for each kind of
        // pick-up through its own getter.
        ItemController* (GameManager::*get)();
        int effects;
    };
    const Case cases[] = {
        {"coin", &GameManager::GetCoinItem, 0},
        {"extra guns", &GameManager::GetHiddenGunsItem, 1},
        {"missile", &GameManager::GetMissileItem, 1},
        {"bomb", &GameManager::GetBombItem, 1},
        {"laser", &GameManager::GetLaserItem, 1},
    };
    play();
    for (const Case& c : cases) {
        frames(90);  // the last one's effect is over
        // Effects are counted as a difference, so particle systems that were active before the
        // touch do not matter.
        const int before = world().countActive<ParticleSystem>();
        touch((game().*c.get)());
        EXPECT_EQ(world().countActive<ParticleSystem>() - before, c.effects) << c.what;
    }
}

// ---- bullet types from the merge board -----------------------------------------------------------

TEST_F(PlayerCannon, ConfigBulletTakesTheWeaponOfEveryOccupiedCellInCellOrder) {
    GameController& board = *GameController::instance;
    const auto& cells = board.SlotDictionary();
    ASSERT_GE(cells.size(), 4u);
    struct Piece {
        int cell, family, level;
    };
    // The piece for cell 3 is made before the one for cell 1. The expected weapons come the other
    // way round, so creation order cannot pass for cell order.
    const Piece pieces[] = {{3, 0, 1}, {1, 2, 0}};
    for (const Piece& p : pieces)
        cells.at(p.cell)->CreateItem(Utils::GetConfigById(p.family, p.level)->name, p.family, p.level);
    Log::setDevelopmentBuild(false);  // the lines are written in every build
    Log::Capture log;
    EventManager::FireEvent("PlayerController", {std::string("ConfigBullet")});
    // Switched back at once, as the setting is global and would otherwise reach later tests.
    Log::setDevelopmentBuild(true);
    const std::vector<const GameObject*> expected = {Utils::GetObjById(2, 0), Utils::GetObjById(0, 1)};
    ASSERT_NE(expected[0], nullptr);
    EXPECT_EQ(game().BulletPrefabs(), expected);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"0->1", "0->3"})) << "the cell's index and id, one line per occupied cell";

    // Play begins after the event, so the first volley already fires the board's two weapons: six
    // shots from one gun.
    play();
    expectVolley(freshShots(), {&gun(cannon().centerGun)}, expected);
}

TEST_F(PlayerCannon, OtherPayloadsLeaveTheWeaponsAndAnEmptyBoardLeavesNone) {
    // A copy, so it still holds the scene's own weapons when the events below have been handled.
    const std::vector<const GameObject*> scenes = game().BulletPrefabs();
    ASSERT_FALSE(scenes.empty());
    // No payload at all, another command, and a number where a string is expected: each must be
    // passed over without touching the list.
    for (const EventData& other : {EventData{}, EventData{std::string("None")}, EventData{std::int32_t(1)}}) {
        EventManager::FireEvent("PlayerController", other);
        EXPECT_EQ(game().BulletPrefabs(), scenes);
    }
    // The same board is empty here, and the right command replaces the list with nothing rather
    // than keeping the old weapons.
    EventManager::FireEvent("PlayerController", {std::string("ConfigBullet")});
    EXPECT_TRUE(game().BulletPrefabs().empty());
}

// ---- dress, hide and the revive path ---------------------------------------------------------------

TEST_F(PlayerCannon, ItWearsTheSelectedCharacterOrTheFirstWhenTheChoiceNamesNone) {
    // The reference is used across the scene loads below, which needs the manager to live on
    // through them.
    const auto& characters = CharacterManager::Instance->characters;
    ASSERT_GE(characters.size(), 3u);
    struct Case {
        int stored;
        std::size_t worn;
    };
    Log::Capture log;
    // 99 appears twice so that two loads meet the same bad choice, and the log check at the end
    // can show that only the first one is reported. A negative number falls back to the first
    // character just as a too large one does.
    for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{99, 0}, Case{99, 0}, Case{-1, 0}}) {
        // Stored before the scene loads, because the cannon dresses while the scene starts up.
        runtime->store.setInt(CharacterManager::Selected_Character_Key, c.stored);
        world().loadSceneNow("Gameplay");
        frames(1);
        const GameObject& character = *characters[c.worn];
        const SpriteRenderer* body = cannon().transform().child(0)->gameObject().getComponentInChildren<SpriteRenderer>(true);
        EXPECT_EQ(body->art(), character.getComponent<SpriteRenderer>()->art()) << c.stored;
        EXPECT_EQ(cannon().getComponent<PolygonCollider>()->points, character.getComponent<PolygonCollider>()->points);
        EXPECT_EQ(runtime->store.getInt(CharacterManager::Selected_Character_Key), c.stored) << "the choice stays";
        EXPECT_EQ(cannon().GetPlayerState(), PlayerState::Prepare);
        EXPECT_FALSE(body->enabled()) << "dressed but hidden";
        for (const ObjectHandle* g : {&cannon().centerGun, &cannon().leftGun, &cannon().rightGun})
            EXPECT_FALSE(g->get()->activeSelf());
        // Half the body's width is taken off each side so the whole picture stays on screen: with
        // a half screen of 5 and a body 1 wide, the limits are -4.5 and 4.5. They therefore change
        // with the character worn.
        const float halfScreen = camera().halfWidth(), halfBody = body->bounds().width / 2;
        EXPECT_NEAR(cannon().limitLeft, -halfScreen + halfBody, 1e-4);
        EXPECT_NEAR(cannon().limitRight, halfScreen - halfBody, 1e-4);
    }
    EXPECT_EQ(log.count("99"), 1) << "a choice that names no character is told once";
}

TEST_F(PlayerCannon, ABallPastTheBottomLineTakesAScreenshotThenOneFrameLaterTheOfferHidesTheCannon) {
    play();
    BallController* ball = game().GetBallControl();
    ball->number = 5;
    ball->fallingSpeed = 6;
    // Placed half a unit above the line, so the ball has to fall past it by itself after MoveBall.
    ball->transform().setPosition({0, cannon().limitBottom + 0.5f});
    ball->gameObject().setActive(true);
    ball->MoveBall();
    const std::filesystem::path shot = runtime->options().saveFolder / "screenshot.png";
    // The loop advances one frame at a time and stops in the very frame the file appears, which
    // lets the checks tell that frame from the next. It gives up after 120 frames, and the ASSERT
    // then reports the missing file.
    int waited = 0;
    while (!std::filesystem::exists(shot) && waited < 120) frames(1), ++waited;
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(ZuvedeviRarav::ShareManager::Instance->ScreenshotPath(), shot.string());
    EXPECT_EQ(game().GetGameState(), GameState::Playing) << "the capture comes first";
    EXPECT_EQ(cannon().GetPlayerState(), PlayerState::Living);
    // The single frame between the two groups of checks is the point of the test: if the offer
    // came in the same frame as the capture, the Playing check above would fail.
    frames(1);
    EXPECT_EQ(game().GetGameState(), GameState::Revive);
    EXPECT_EQ(cannon().GetPlayerState(), PlayerState::Die);
    EXPECT_FALSE(cannon().transform().child(0)->gameObject().getComponentInChildren<SpriteRenderer>(true)->enabled());
    for (const ObjectHandle* g : {&cannon().centerGun, &cannon().leftGun, &cannon().rightGun})
        EXPECT_FALSE(g->get()->activeSelf());
}

TEST_F(PlayerCannon, TheDumpTellsItsStatePositionGunsAndCharacter) {
    play();
    cannon().transform().setPosition({1.5f, -7});
    // The dump fills an object handed in by the caller. The position must be the cannon's current
    // one, and 0 is the character of a store in which nothing was chosen.
    nlohmann::json j;
    describePlayer(j);
    EXPECT_EQ(j["playerState"], "Living");
    EXPECT_FLOAT_EQ(j["player"]["x"].get<float>(), 1.5f);
    EXPECT_FLOAT_EQ(j["player"]["y"].get<float>(), -7);
    EXPECT_EQ(j["gunCount"], 1);
    EXPECT_EQ(j["selectedCharacter"], 0);
}

}  // namespace
}  // namespace nf

namespace {

// Up to three weapons stand 0.28 apart around the middle, so the second of two is at 0.14. Twelve
// at that distance would reach 1.54 to each side, so the row is squeezed to 0.6 either way, which
// leaves about 0.11 between neighbours. It needs no scene, as the function is called on the class
// alone.
TEST(WeaponPlaces, WeaponsLeaveSideBySideWithinTheCannonsWidth) {
    struct Case {
        int weapon, weapons;
        float offset;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{0, 2, -0.14f}, Case{1, 2, 0.14f}, Case{0, 3, -0.28f}, Case{1, 3, 0},
                          Case{2, 3, 0.28f}, Case{0, 12, -0.6f}, Case{11, 12, 0.6f}})
        EXPECT_NEAR(PlayerController::WeaponOffset(c.weapon, c.weapons), c.offset, 1e-5) << c.weapon << " of " << c.weapons;
}

}  // namespace
