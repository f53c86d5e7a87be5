// The character screen on its real scene: the row laid out from the stored choice, dragging past the threshold,
// the snap to the nearest copy and its exact landing, Unlock, Select and Back, and a list with no characters.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "content/CharacterScene.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "gameplay/GameManager.h"
#include "player/PlayerController.h"
#include "screens/CharacterInfo.h"
#include "screens/CharacterManager.h"
#include "screens/CharacterScroller.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"
#include "tests/DurableCopy.h"
#include "tests/PlayScript.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::SoundManager;

// The scene's row: copies 2.6 units apart about the centre slot at x = 0.
constexpr float spacing = 2.6f;

class CharacterScreenTest : public test::RuntimeTest {
protected:
    // Scenes must be registered before they can be loaded by name. A test may register "Character"
    // again afterwards, and its own builder is then the one used.
    void SetUp() override {
        RuntimeTest::SetUp();
        registerScenes(world());
    }
    // Opens the screen with a given balance and stored choice. Both go into the store before the
    // scene loads, since the row is laid out from the choice. It can be called again within a
    // test, as the case loops do.
    CharacterScroller& enter(int coins, int selected = 0) {
        runtime->store.setInt(CoinManager::PPK_COINS, coins);
        runtime->store.setInt(CharacterManager::Selected_Character_Key, selected);
        world().loadSceneNow("Character");
        // The balance lives on from the first scene that brought the coin service.
        CoinManager& wallet = *CoinManager::Instance;
        // Adds the difference, which may be negative, so the wallet ends at exactly the amount
        // asked for: a wallet still holding 149 gets 1 more when 150 is wanted.
        wallet.AddCoins(coins - wallet.Coins());
        frames(1);
        return scroller();
    }
    CharacterScroller& scroller() { return *CharacterScroller::Instance; }
    // The index is not checked, so i must lie within the row, and the row must not be empty.
    const CharacterScroller::DisplayCopy& copy(int i) { return scroller().ListCharacter()[std::size_t(i)]; }
    // False for an empty reference, and also when a parent of the button is switched off.
    static bool shown(const Ref<UiButton>& b) { return b && b->gameObject().activeInHierarchy(); }
    SoundManager& sound() { return *SoundManager::Instance; }

    // Presses at x0, moves to x1 over n frames, releases there: as a finger on the row.
    void drag(float x0, float x1, int n, float y = 1280) {
        using K = PointerEvent::Kind;
        runtime->input.inject({K::Press, {x0, y}});
        frames(1);
        // Press, each move and the release get a frame of their own, so a drag takes n + 2 frames.
        // From 600 to 596 in 4 steps, the finger passes 599, 598, 597 and 596.
        for (int i = 1; i <= n; ++i) {
            runtime->input.inject({K::Move, {x0 + (x1 - x0) * float(i) / float(n), y}});
            frames(1);
        }
        runtime->input.inject({K::Release, {x1, y}});
        frames(1);
    }
    // Clicks by name and runs one frame for the effects. A failed assertion leaves only this
    // helper, so the calling test goes on after it.
    void press(const std::string& name) {
        UiButton* button = Canvas::current().findButton(name);
        ASSERT_NE(button, nullptr) << name << " is not shown and usable";
        Canvas::current().click(*button);
        frames(1);
    }
};

TEST_F(CharacterScreenTest, TheRowIsLaidOutAroundTheStoredChoice) {
    struct Case {
        int stored;
        int centred;
    };
    // A stored index outside the row is moved to the nearer end, so 9 centres the last copy and -2
    // the first. This differs from the manager's lookup, which falls back to the first character
    // for both.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{9, 5}, Case{-2, 0}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        CharacterScroller& s = enter(0, c.stored);
        ASSERT_EQ(s.ListCharacter().size(), 6u);
        EXPECT_EQ(s.CurrentCharacter(), c.centred);
        for (int i = 0; i < 6; ++i) {
            const auto& k = copy(i);
            EXPECT_EQ(k.info->characterSequenceNumber, i);
            // With copy 3 in the centre, copy 0 stands at 2.6 * (0 - 3) = -7.8 and copy 5 at 5.2.
            EXPECT_FLOAT_EQ(k.position.x, spacing * float(i - c.centred));
            EXPECT_FLOAT_EQ(k.position.y, 2);
            const bool centred = i == c.centred;
            EXPECT_FLOAT_EQ(k.scale.x, centred ? 1.5f : 1.0f);
            EXPECT_FLOAT_EQ(k.z, centred ? 2.0f : 0.0f);
            // The copy's own position keeps y = 2 even in the centre. The lift is added only to
            // the transform that gets drawn: depth 2 raises it by 0.2.
            const auto& t = k.info->transform();
            EXPECT_FLOAT_EQ(t.position().y, centred ? 2.2f : 2.0f) << "depth drawn as a lift";
            const auto* sprite = k.info->getComponent<SpriteRenderer>();
            EXPECT_EQ(sprite->sortingOrder, centred ? 1 : 0) << "and drawn in front";
            EXPECT_EQ(sprite->color, i < 2 ? Color::white : Color::black) << "locked ones are silhouettes";
        }
        // Moving the index into range affects the row alone and must not be written back.
        EXPECT_EQ(runtime->store.getInt(CharacterManager::Selected_Character_Key), c.stored) << "the store keeps it";
    }
}

// Within half a spacing of the centre a copy grows and comes forward in proportion to how near it is.
TEST_F(CharacterScreenTest, ACopyGrowsAndComesForwardLinearlyWithinHalfASpacingOfTheCentre) {
    struct Case {
        float x;  // from the centre
        float scale, z;
    };
    const float half = spacing / 2;
    // Nearness falls from 1 at the centre to 0 at half a spacing, 1.3 units. Scale is 1 + 0.5 *
    // nearness and depth is 2 * nearness. At 1.3 / 4 nearness is 0.75, which gives 1.375 and 1.5.
    // The negative x checks that the side does not matter, and -2.6 that nothing goes below the
    // resting values.
    const Case cases[] = {{0, 1.5f, 2},         {half / 4, 1.375f, 1.5f}, {-half / 2, 1.25f, 1},
                          {half * 0.9f, 1.05f, 0.2f}, {half, 1, 0},          {-spacing, 1, 0}};
    CharacterScroller& s = enter(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // A local duplicate, so the row's entry keeps its place at the centre and every case
        // starts from there. The duplicate still refers to the same live object, whose transform
        // does move.
        CharacterScroller::DisplayCopy moved = copy(0);
        s.MoveAndScaleCharacter(moved, c.x - moved.position.x);
        EXPECT_NEAR(moved.scale.x, c.scale, 1e-5f);
        EXPECT_NEAR(moved.scale.y, c.scale, 1e-5f);
        EXPECT_NEAR(moved.z, c.z, 1e-5f);
        EXPECT_NEAR(moved.info->transform().position().y, 2 + c.z * s.liftPerDepth, 1e-5f) << "depth drawn as a lift";
    }
}

TEST_F(CharacterScreenTest, MovementsBelowTheThresholdNeitherMoveNorSnapButTheyAddUp) {
    CharacterScroller& s = enter(0);
    drag(600, 596, 4);  // 4 pixels
    EXPECT_FLOAT_EQ(copy(1).position.x, spacing);
    // A snap follows only if the drag moved the row, and so does the tick sound.
    EXPECT_FALSE(s.Snapping());
    EXPECT_EQ(sound().tick.simultaneousPlayCount, 0);
    // One pixel a frame: nothing for four frames, then the five add up and the row moves left.
    using K = PointerEvent::Kind;
    runtime->input.inject({K::Press, {600, 1280}});
    frames(1);
    for (int i = 1; i <= 4; ++i) {
        runtime->input.inject({K::Move, {600.0f - float(i), 1280}});
        frames(1);
        EXPECT_FLOAT_EQ(copy(1).position.x, spacing);
    }
    runtime->input.inject({K::Move, {595, 1280}});
    frames(1);
    // 5 px over 5 frames: 60 px/s, so the row moves 60 / 10 * 0.1 / 60 = 0.01 units.
    EXPECT_NEAR(copy(1).position.x, spacing - 0.01f, 1e-5);
}

TEST_F(CharacterScreenTest, ReleasingSnapsTheNearestCopyExactlyOntoTheCentre) {
    // A centre off the origin, where adding up the steps would not by itself come out exact.
    world().registerScene("Character", [](World& w) {
        // The normal scene is built first, because the scroller changed below exists only after
        // that.
        buildCharacterScene(w);
        // Changed during the build, before the first frame, so the row is already laid out around
        // 0.3.
        CharacterScroller::Instance->characterPosition.x = 0.3f;
    });
    CharacterScroller& s = enter(0);
    drag(900, 300, 10);  // quick: the row runs far to the left
    ASSERT_TRUE(s.Snapping());
    EXPECT_EQ(sound().tick.simultaneousPlayCount, 1);
    // While a snap runs, the current character is already the one it is heading for.
    const int target = s.CurrentCharacter();
    EXPECT_GT(target, 0);
    frames(30);  // 0.3 s and a frame or two
    EXPECT_FALSE(s.Snapping());
    // Compared without tolerance: the last step has to put the copy on the centre itself, not add
    // one more fraction to where it was. The other copies below may carry a small rounding error.
    EXPECT_EQ(copy(target).position.x, 0.3f) << "exactly";
    EXPECT_FLOAT_EQ(copy(target).scale.x, 1.5f);
    EXPECT_FLOAT_EQ(copy(target).z, 2.0f);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(copy(i).position.x, 0.3f + spacing * float(i - target), 1e-4);
}

TEST_F(CharacterScreenTest, OnATieTheLowerIndexIsNearest) {
    CharacterScroller& s = enter(0);
    // The row is handed out read-only. Writing to it directly gives exact positions that a drag
    // could hardly reach.
    auto& row = const_cast<std::vector<CharacterScroller::DisplayCopy>&>(s.ListCharacter());
    for (auto& c : row) c.position.x -= spacing * 0.5f;  // copies 0 and 1 at -1.3 and +1.3
    EXPECT_EQ(s.GetNearestCharacter(), 0);
    // A shift of 0.001 breaks the tie: copy 0 is now at -1.301 and copy 1 at 1.299, so copy 1 is
    // nearer.
    for (auto& c : row) c.position.x -= 0.001f;
    EXPECT_EQ(s.GetNearestCharacter(), 1);
}

TEST_F(CharacterScreenTest, AReleaseDuringASnapStartsAFreshOneThatStillLandsOnTheCentre) {
    CharacterScroller& s = enter(0);
    drag(900, 500, 8);
    // Few enough frames to leave the snap, which takes about 0.3 s, still under way.
    frames(3);
    ASSERT_TRUE(s.Snapping());
    using K = PointerEvent::Kind;
    runtime->input.inject({K::Press, {900, 1280}});
    frames(1);
    EXPECT_TRUE(s.Snapping()) << "a press alone leaves the snap running";
    // A move of 50 pixels is far past the threshold, and it is this, not the press, that takes the
    // row away from the snap.
    runtime->input.inject({K::Move, {850, 1280}});
    frames(1);
    EXPECT_FALSE(s.Snapping()) << "the finger has the row now";
    runtime->input.inject({K::Move, {450, 1280}});
    frames(1);
    runtime->input.inject({K::Release, {450, 1280}});
    frames(1);
    EXPECT_TRUE(s.Snapping());
    // More than a whole snap, counted from the new release, so the time used up by the interrupted
    // one makes no difference.
    frames(40);
    EXPECT_FALSE(s.Snapping());
    EXPECT_EQ(copy(s.CurrentCharacter()).position.x, 0.0f);
}

TEST_F(CharacterScreenTest, WithTheGamePausedADragMovesNothingAndASnapWaits) {
    CharacterScroller& s = enter(0);
    // Frames still run and input still arrives, but no game time passes, so a drag has no speed
    // however far the finger goes.
    Time::setTimeScale(0);
    drag(900, 300, 10);
    EXPECT_FLOAT_EQ(copy(1).position.x, spacing) << "no time passed: no speed";
    EXPECT_FALSE(s.Snapping()) << "and the row did not move, so nothing to snap";
    Time::setTimeScale(1);
    drag(700, 500, 5);
    // Paused right after the release, with the snap begun but not finished.
    Time::setTimeScale(0);
    frames(20);
    // Not zero after twenty paused frames: the snap neither went on nor jumped to its end. It
    // finishes only once time runs again.
    const float held = copy(0).position.x;
    EXPECT_NE(held, 0.0f);
    EXPECT_TRUE(s.Snapping());
    Time::setTimeScale(1);
    frames(30);
    EXPECT_EQ(copy(s.CurrentCharacter()).position.x, 0.0f);
}

TEST_F(CharacterScreenTest, AReleaseWithTheNearestAlreadyCentredTicksAndMovesNothing) {
    CharacterScroller& s = enter(0);
    auto& row = const_cast<std::vector<CharacterScroller::DisplayCopy>&>(s.ListCharacter());
    using K = PointerEvent::Kind;
    runtime->input.inject({K::Press, {600, 1280}});
    frames(1);
    runtime->input.inject({K::Move, {560, 1280}});
    frames(1);
    ASSERT_LT(copy(0).position.x, 0.0f) << "the row moved";
    // Puts the row back by hand while the finger is still down. The drag has already counted as a
    // movement, so the release does snap, but over a distance of zero.
    for (int i = 0; i < 6; ++i) row[std::size_t(i)].position.x = spacing * float(i);  // back, exactly centred
    runtime->input.inject({K::Release, {560, 1280}});
    frames(1);
    // The tick belongs to the release of a moved row, so it sounds even when there is nothing left
    // to travel.
    EXPECT_EQ(sound().tick.simultaneousPlayCount, 1);
    EXPECT_FALSE(s.Snapping()) << "a snap of no distance ends at once";
    EXPECT_EQ(copy(0).position.x, 0.0f);
    EXPECT_EQ(copy(1).position.x, spacing);
}

TEST_F(CharacterScreenTest, APressThatStartsOnAButtonDoesNotMoveTheRow) {
    enter(0);
    // Select sits at y = 600, Back at 220; a press on Back dragged off it clicks nothing and moves nothing.
    drag(540, 100, 10, 220);
    EXPECT_EQ(world().sceneName(), "Character");
    // The finger went 440 pixels, far past the threshold, so only the place where the press began
    // can have kept the row still.
    EXPECT_FLOAT_EQ(copy(1).position.x, spacing);
    EXPECT_FALSE(scroller().Snapping());
}

TEST_F(CharacterScreenTest, ATapTurnsTheCentredCharacterAndTheNextDragTurnsItBack) {
    CharacterScroller& s = enter(0);
    const Transform& chick = copy(0).info->transform();
    // Press and release at one point with no move between them, which is what sets a tap apart
    // from a drag. It runs two frames, and the turning begins in the second.
    auto tap = [&](Vec2 at) {
        runtime->input.inject({PointerEvent::Kind::Press, at});
        frames(1);
        runtime->input.inject({PointerEvent::Kind::Release, at});
        frames(1);
    };
    tap({150, 1312});  // beside it
    EXPECT_FALSE(s.IsCurrentCharRotating());
    // Aims at the centred copy where it is drawn, 32 pixels higher than the row height that drag()
    // uses, because of its lift.
    tap({540, 1312});  // on it
    ASSERT_TRUE(s.IsCurrentCharRotating());
    // The tap's release frame was the first frame of turning, so 29 more make 30: half a second at
    // 50 degrees a second is 25 degrees.
    frames(29);  // 30 frames of turning at 50 degrees a second
    EXPECT_NEAR(copy(0).yaw, 25, 0.01);
    // The turn is drawn on a flat sprite by scaling its width with the cosine of the angle, about
    // 1.36 here instead of 1.5. The height is unaffected.
    EXPECT_NEAR(chick.localScale().x, 1.5f * std::cos(25 * 3.14159265f / 180), 1e-4) << "narrowed";
    EXPECT_FLOAT_EQ(chick.localScale().y, 1.5f);
    frames(90);  // 100 degrees: past edge-on, the other side shows
    EXPECT_TRUE(copy(0).info->getComponent<SpriteRenderer>()->flipX);

    using K = PointerEvent::Kind;
    runtime->input.inject({K::Press, {540, 1312}});
    frames(1);
    // Twenty pixels are past the threshold, so this counts as a drag and ends the turning.
    runtime->input.inject({K::Move, {520, 1312}});
    frames(1);
    EXPECT_FALSE(s.IsCurrentCharRotating());
    const float turnedBack = copy(0).yaw;
    // At 3 degrees a frame, 100 degrees take about 34 frames. After 20 the copy is still on its
    // way back, and after 40 it has arrived at exactly 0.
    frames(20);  // 100 degrees back at 180 a second: a little over half a second
    EXPECT_LT(copy(0).yaw, turnedBack);
    EXPECT_GT(copy(0).yaw, 0.0f);
    frames(20);
    EXPECT_EQ(copy(0).yaw, 0.0f);
    EXPECT_FALSE(copy(0).info->getComponent<SpriteRenderer>()->flipX);
    // Compared with the copy's current scale and not with 1.5, because the drag has moved it off
    // the centre.
    EXPECT_FLOAT_EQ(chick.localScale().x, copy(0).scale.x) << "facing the player again";
    runtime->input.inject({K::Release, {520, 1312}});
    frames(1);
}

// The name only labels a failure. The two flags say which button has to be visible with that many
// coins.
struct OfferCase {
    const char* name;
    int coins;
    bool unlockShown;
    bool selectShown;
};

TEST_F(CharacterScreenTest, ALockedCharacterOffersUnlockOnlyWhenTheBalanceCoversItsPrice) {
    // Frog (index 2) costs 150.
    for (const OfferCase& c : {OfferCase{"one short", 149, false, false}, OfferCase{"exactly", 150, true, false},
                               OfferCase{"more", 400, true, false}}) {
        SCOPED_TRACE(c.name);
        CharacterScroller& s = enter(c.coins, 2);
        frames(1);
        EXPECT_EQ(shown(s.unlockButton), c.unlockShown);
        // Being shown is not enough, as a visible button could still refuse clicks; the two must
        // agree.
        EXPECT_EQ(s.unlockButton->usable(), c.unlockShown);
        EXPECT_EQ(shown(s.selectButon), c.selectShown);
        EXPECT_TRUE(s.characterPriceUI->activeInHierarchy());
        EXPECT_EQ(s.characterPriceTxt->text(), "150");
    }
    // With no coins at all, Cat is still offered for selection, because a free character never
    // depends on the balance.
    CharacterScroller& s = enter(0, 1);
    EXPECT_FALSE(s.characterPriceUI->activeInHierarchy()) << "a free character shows no price";
    EXPECT_TRUE(shown(s.selectButon));
    EXPECT_FALSE(shown(s.unlockButton));
}

TEST_F(CharacterScreenTest, UnlockingWithExactlyThePriceSwapsTheButtonsAndSavesTheFlag) {
    CharacterScroller& s = enter(150, 2);
    EXPECT_EQ(s.totalCoinsTxt->text(), "150");
    press("unlockButton");
    EXPECT_EQ(CoinManager::Instance->Coins(), 0);
    EXPECT_EQ(s.totalCoinsTxt->text(), "0");
    EXPECT_EQ(runtime->store.getInt("FROG"), 1);
    // Looks at a copy made from the save folder, since the live store checked above could not tell
    // a saved flag from an unsaved one.
    EXPECT_EQ(test::DurableCopy(runtime->options().saveFolder).store().getInt("FROG"), 1) << "saved at once";
    EXPECT_EQ(sound().unlock.simultaneousPlayCount, 1);
    // Buying removes the silhouette at once, without reloading the scene.
    EXPECT_EQ(copy(2).info->getComponent<SpriteRenderer>()->color, Color::white);
    EXPECT_FALSE(shown(s.unlockButton));
    EXPECT_TRUE(shown(s.selectButon));

    // Another choice on disk, so that only Select's own save can make this one durable.
    runtime->store.setInt(CharacterManager::Selected_Character_Key, 0);
    runtime->store.save();
    press("selectButon");
    EXPECT_EQ(sound().button.simultaneousPlayCount, 2) << "once for Select, once for going back";
    EXPECT_EQ(world().sceneName(), "Gameplay");
    EXPECT_EQ(runtime->store.getInt(CharacterManager::Selected_Character_Key), 2);
    EXPECT_EQ(test::DurableCopy(runtime->options().saveFolder).store().getInt(CharacterManager::Selected_Character_Key), 2)
        << "saved at once";
    // The explicit save wrote it through to the file: a fresh store over the same folder reads it.
    Store reread(runtime->options().saveFolder);
    EXPECT_EQ(reread.getInt(CharacterManager::Selected_Character_Key), 2);
    EXPECT_EQ(reread.getInt("FROG"), 1);
}

TEST_F(CharacterScreenTest, BackLeavesTheChoiceAsItWas) {
    enter(0, 1);
    // Moves the row away from the stored choice, so a Back button that saved the centred character
    // would be noticed.
    drag(900, 700, 6);
    frames(30);
    press("backBtn");
    EXPECT_EQ(world().sceneName(), "Gameplay");
    EXPECT_EQ(runtime->store.getInt(CharacterManager::Selected_Character_Key), 1);
}

TEST_F(CharacterScreenTest, WithNoCharactersTheRowIsEmptyAndOnlyBackIsOffered) {
    world().registerScene("Character", [](World& w) {
        buildCharacterScene(w);
        // Emptied after the scene is built but before its first frame, so the row is laid out from
        // an empty list.
        CharacterManager::Instance->characters.clear();
    });
    Log::Capture log;
    CharacterScroller& s = enter(500);
    frames(2);
    // Dragging and releasing must also cope with an empty row, where there is no nearest copy to
    // snap to.
    drag(900, 300, 10);
    frames(2);
    EXPECT_TRUE(s.ListCharacter().empty());
    // Stands for no character. It is not a valid index, so it has to be checked before it is used
    // to look into the row.
    EXPECT_EQ(s.CurrentCharacter(), -1);
    EXPECT_FALSE(shown(s.unlockButton));
    EXPECT_FALSE(shown(s.selectButon));
    EXPECT_FALSE(s.characterPriceUI->activeInHierarchy());
    // The empty list is reported once, not again on every frame or by the drag.
    EXPECT_EQ(log.lines.size(), 1u);
    press("backBtn");
    EXPECT_EQ(world().sceneName(), "Gameplay");
}

// The whole road by script: to the screen, along the row to Frog, unlock, select, and into the next game.
TEST_F(CharacterScreenTest, AScriptDragsToACharacterBuysItAndTheNextGameWearsIt) {
    // Stored before the first scene loads, so the coin service starts with 200.
    runtime->store.setInt(CoinManager::PPK_COINS, 200);
    world().loadSceneNow("Gameplay");
    frames(1);
    const std::string dump = (runtime->options().saveFolder / "after.json").string();
    const std::string where = (runtime->options().saveFolder / "row.json").string();
    // Picture y 640 is the row; from Chick, a slow drag of 420 pixels to the left brings Frog nearest.
    EXPECT_EQ(test::playScript(*runtime, "press characterBtn\nframes 40\ndrag 800 640 380 640 40\nframes 30\n"
                                         "dump " + where + "\npress unlockButton\npress selectButon\nframes 3\n"
                                         "dump " + dump + "\n"),
              "");
    const auto row = nlohmann::json::parse(std::ifstream(where));
    EXPECT_EQ(row["characters"]["current"], 2);
    EXPECT_EQ(row["characters"]["list"][2]["name"], "FROG");
    EXPECT_EQ(row["characters"]["list"][2]["price"], 150);
    EXPECT_EQ(row["unlockButton"]["usable"], true);
    // Frog is centred and affordable but not yet bought, so Unlock can be used and Select stays
    // hidden.
    EXPECT_EQ(row["selectButon"]["shown"], false);
    const auto after = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(after["scene"], "Gameplay");
    EXPECT_EQ(after["selectedCharacter"], 2);
    // The price of 150 has been taken from the 200 exactly once.
    EXPECT_EQ(after["coins"], 50);
    EXPECT_EQ(runtime->store.getInt(CharacterManager::Selected_Character_Key), 2);
    ASSERT_TRUE(PlayerController::Instance);
    // The picture is looked for beneath the player's first child, so this check depends on how the
    // player is put together.
    const SpriteRenderer* body = PlayerController::Instance->transform().child(0)->gameObject().getComponentInChildren<SpriteRenderer>(true);
    ASSERT_NE(body, nullptr);
    // Compares the art with that of Frog's template, which shows that the choice reached the
    // cannon and not only the store.
    EXPECT_EQ(body->art(), CharacterManager::Instance->characters[2]->getComponent<SpriteRenderer>()->art())
        << "the cannon wears Frog";
}

}  // namespace
}  // namespace nf
