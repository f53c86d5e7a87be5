// Keys and gamepads in the real game scene: they steer within the cannon's limits and press only the buttons a
// tap could press; a virtual gamepad plugged in while the game runs steers and launches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "engine/Keyboard.h"
#include "engine/Time.h"
#include "items/BoostUpController.h"
#include "items/ItemsManager.h"
#include "tests/GameplayFixture.h"
#include "tests/PlayScript.h"

namespace nf {
namespace {

class DesktopInputTest : public test::GameplayTest {
protected:
    // The script draws a piece before pressing Play, since Play cannot be pressed while the board
    // is empty. An empty result from the script means that every step worked. A failed assertion
    // here leaves only this helper, not the test that called it.
    void startGame() { ASSERT_EQ(test::playScript(*runtime, "press getWeaponBtn\npress playBtn\n"), ""); }
    PlayerController& player() { return *PlayerController::Instance; }
    Vec2 cannon() { return player().transform().position(); }
    // Steers for exactly n frames: the key goes down before the first of them, and the extra frame
    // at the end lets the release take effect before the caller reads the position.
    void hold(Key key, int n) {
        runtime->keyboard.inject(key, true);
        frames(n);
        runtime->keyboard.inject(key, false);
        frames(1);
    }
};

TEST(Keyboard, APressAndReleaseInOneFrameStillShowsAsAPressThenARelease) {
    Keyboard k;
    k.inject(Key::P, true);
    k.inject(Key::P, false);
    // Injected events wait for the start of a frame. With both waiting, the first frame shows only
    // the press and the second the release, so a very quick tap is not lost.
    k.beginFrame();
    EXPECT_TRUE(k.pressed(Key::P));
    EXPECT_TRUE(k.held(Key::P));
    k.beginFrame();
    EXPECT_FALSE(k.pressed(Key::P));
    EXPECT_FALSE(k.held(Key::P));
    EXPECT_TRUE(k.released(Key::P));
    k.inject(Key::Left, true);
    k.beginFrame();
    // The second frame brings no new event, which separates a key that stays down from one that
    // has just gone down.
    k.beginFrame();
    EXPECT_TRUE(k.held(Key::Left));
    EXPECT_FALSE(k.pressed(Key::Left)) << "held, not pressed again";
    // The release also waits for the next frame and is reported as an ordinary release, so code
    // that watches for one still sees it.
    k.releaseAll();
    k.beginFrame();
    EXPECT_FALSE(k.held(Key::Left));
    EXPECT_TRUE(k.released(Key::Left));
    EXPECT_EQ(Keyboard::fromName("Escape"), Key::Escape);
    EXPECT_EQ(Keyboard::fromName("1"), Key::Num1);
    EXPECT_EQ(Keyboard::fromName("Keypad Enter"), Key::KeypadEnter);
    EXPECT_FALSE(Keyboard::fromName("Nothing"));
}

TEST_F(DesktopInputTest, KeysSteerAtASteadySpeedWithinTheFourLimitsAndOnlyInPlay) {
    const Vec2 menuAt = cannon();
    // Done before the game starts, so that the same key that steers later is shown to do nothing
    // in the menu.
    hold(Key::Right, 30);
    EXPECT_EQ(cannon(), menuAt) << "the menu does not steer";
    startGame();
    const Vec2 start = cannon();
    const float step = 12.0f / 60;  // the steering speed over one frame
    struct Case {
        Key key;
        Vec2 way;
    };
    // Arrows and letters are mixed so that both sets are covered. Five frames at 12 / 60 = 0.2
    // each move the cannon 1 unit along one axis and leave the other unchanged.
    for (const Case& c : {Case{Key::Right, {1, 0}}, Case{Key::A, {-1, 0}}, Case{Key::W, {0, 1}}, Case{Key::Down, {0, -1}}}) {
        // Each key starts from the same place, so no case depends on where the one before it
        // ended.
        player().transform().setPosition(start);
        hold(c.key, 5);
        EXPECT_NEAR(cannon().x, start.x + c.way.x * 5 * step, 1e-4f);
        EXPECT_NEAR(cannon().y, start.y + c.way.y * 5 * step, 1e-4f);
    }
    struct Limit {
        Key key;
        std::function<bool(Vec2)> atLimit;
    };
    PlayerController& p = player();
    // Unlimited, 120 frames would carry the cannon 120 * 0.2 = 24 units. The exact comparison
    // requires it to stop on the limit itself, not merely near it.
    for (const Limit& l : {Limit{Key::Left, [&p](Vec2 at) { return at.x == p.limitLeft; }},
                           Limit{Key::D, [&p](Vec2 at) { return at.x == p.limitRight; }},
                           Limit{Key::Up, [&p](Vec2 at) { return at.y == p.limitTop; }},
                           Limit{Key::S, [&p](Vec2 at) { return at.y == p.limitBottom; }}}) {
        player().transform().setPosition(start);
        hold(l.key, 120);
        EXPECT_TRUE(l.atLimit(cannon())) << cannon().x << ", " << cannon().y;
    }
    // Paused, the keys do not move it.
    player().transform().setPosition(start);
    ASSERT_EQ(test::playScript(*runtime, "key P\n"), "");
    hold(Key::Right, 30);
    EXPECT_EQ(cannon(), start);
}

TEST_F(DesktopInputTest, KeysPressOnlyTheButtonsATapCouldPress) {
    ItemsManager& items = *ItemsManager::Instance;
    const int missiles = items.Missiles();
    // With no missile in stock, the launch further down could not show as a drop in the count.
    ASSERT_GE(missiles, 1);
    // The missile key is tried before play as well. The count was taken before this, so the check
    // made during the pause also proves that this press used nothing.
    ASSERT_EQ(test::playScript(*runtime, "key Return\nkey 1\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::Prepare) << "no piece on the board: no Play to press";
    ASSERT_EQ(test::playScript(*runtime, "key Space\nkey Return\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::Playing) << "Space draws a piece, and then Enter plays";

    ASSERT_EQ(test::playScript(*runtime, "key P\nkey 1\n"), "");
    EXPECT_EQ(items.Missiles(), missiles) << "the pause panel covers the missile button";
    // The second P resumes the game, and the same key that was ignored under the panel now uses
    // one missile.
    ASSERT_EQ(test::playScript(*runtime, "key P\nkey 1\n"), "");
    EXPECT_EQ(items.Missiles(), missiles - 1);
    EXPECT_TRUE(game().missileControl->gameObject().activeSelf());

    // Brings up the revive offer directly, without having to lose a game first.
    game().Revive();
    frames(1);
    const int bombs = items.Bombs();
    ASSERT_EQ(test::playScript(*runtime, "key 2\n"), "");
    EXPECT_EQ(items.Bombs(), bombs) << "the revive offer covers the bomb button";
    ASSERT_EQ(test::playScript(*runtime, "key Escape\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::GameOver) << "Escape on the revive offer skips it";
    ASSERT_EQ(test::playScript(*runtime, "frames 40\nkey Return\nframes 30\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::Playing) << "Enter restarts, and the new game plays at once";
}

TEST_F(DesktopInputTest, AFingerHeldThroughAPauseDoesNotYankTheCannonByAllItMovedMeanwhile) {
    startGame();
    using K = PointerEvent::Kind;
    runtime->input.inject({K::Press, {540, 500}});
    // The press gets a frame of its own, so the drag has a starting point before the finger moves.
    frames(1);
    runtime->input.inject({K::Move, {600, 500}});
    frames(1);
    const Vec2 dragged = cannon();
    ASSERT_GT(dragged.x, 0.5f) << "the drag moves it";
    ASSERT_EQ(test::playScript(*runtime, "key P\n"), "");
    // The finger moves 500 to the left during the pause and is never lifted. If that distance were
    // kept and applied on resuming, the cannon would jump.
    runtime->input.inject({K::Move, {100, 500}});
    ASSERT_EQ(test::playScript(*runtime, "frames 10\nkey P\nframes 5\n"), "");
    // A game still paused would also leave the cannon in place, so the comparison means something
    // only once play has resumed.
    ASSERT_FALSE(Time::paused());
    EXPECT_EQ(cannon(), dragged);
}

class GamepadTest : public DesktopInputTest {
protected:
    void adjust(RuntimeOptions& o) override { o.gamepads = true; }
    // The pad is detached while the runtime is still up, before the base class ends it. A pad_ of
    // -1 means that none is plugged in, either because none was attached or because the test
    // pulled it out itself.
    void TearDown() override {
        if (pad_ >= 0) SDL_JoystickDetachVirtual(pad_);
        DesktopInputTest::TearDown();
    }
    // A virtual pad with every button and axis of a game controller, plugged in while the game runs.
    int plugIn() {
        pad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(pad_, 0) << SDL_GetError();
        // Gives the runtime frames in which to notice the new device and open it; joystick()
        // depends on that.
        frames(2);
        return pad_;
    }
    // Finds the pad by its device index and returns the handle that the runtime has already
    // opened. SDL gives null here for a device nobody has opened. The handle is borrowed, so the
    // test must not close it.
    SDL_Joystick* joystick() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i) && i == pad_) return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        return nullptr;
    }
    int pad_ = -1;
};

TEST_F(GamepadTest, AVirtualPadPluggedInWhileTheGameRunsSteersLaunchesAndPausesAndLetsGoWhenPulledOut) {
    ASSERT_TRUE(runtime->gamepads.listening());
    EXPECT_EQ(runtime->gamepads.connected(), 0);
    startGame();
    plugIn();
    ASSERT_EQ(runtime->gamepads.connected(), 1);
    SDL_Joystick* j = joystick();
    ASSERT_NE(j, nullptr);

    const Vec2 start = cannon();
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frames(6);  // seen from the frame after SDL reports it
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // The stick's return to zero is also seen one frame late. Five of the six frames above steer,
    // and the first of these two makes the sixth: 6 * 0.2 = 1.2 units.
    frames(2);
    EXPECT_NEAR(cannon().x, start.x + 12.0f / 60 * 6, 1e-3f) << "the full stick steers at the keys' speed";

    ItemsManager& items = *ItemsManager::Instance;
    const int missiles = items.Missiles();
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_X, 1);
    frames(2);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_X, 0);
    frames(2);
    EXPECT_EQ(items.Missiles(), missiles - 1);
    EXPECT_TRUE(game().missileControl->gameObject().activeSelf());

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
    frames(2);
    EXPECT_TRUE(Time::paused());
    // The button has to come up in between, or the second push would be the same long press and
    // not a new one.
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 0);
    frames(2);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
    frames(2);
    EXPECT_FALSE(Time::paused()) << "Start again resumes";

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    frames(2);
    // Confirms that the direction is held before the pad goes; otherwise finding it not held
    // afterwards would prove nothing.
    ASSERT_TRUE(runtime->gamepads.held(PadButton::DpadLeft));
    SDL_JoystickDetachVirtual(pad_);
    // Stops TearDown from detaching the same pad a second time.
    pad_ = -1;
    frames(2);
    EXPECT_EQ(runtime->gamepads.connected(), 0);
    EXPECT_FALSE(runtime->gamepads.held(PadButton::DpadLeft)) << "a pad pulled out holds nothing";
    const Vec2 after = cannon();
    frames(10);
    EXPECT_EQ(cannon(), after);
}

TEST_F(DesktopInputTest, TheScriptsPadSteersWithItsStick) {
    startGame();
    const Vec2 start = cannon();
    // The stick counts for eleven frames, one more than the script waits, because its return to
    // zero takes effect a frame late. Half speed is 0.1 a frame, so the cannon moves 1.1 units to
    // the left.
    ASSERT_EQ(test::playScript(*runtime, "gamepad leftx -0.6\nframes 10\ngamepad leftx 0\nframes 3\n"), "");
    // 0.6 past a 0.2 dead zone is half the stick's travel.
    EXPECT_NEAR(cannon().x, start.x - 0.5f * 12.0f / 60 * 11, 1e-3f);
}

}  // namespace
}  // namespace nf
