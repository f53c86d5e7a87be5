// The pause in the real game scene: what it freezes, what it lets run, what starts and ends it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <vector>

#include "app/StateDump.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "items/ItemController.h"
#include "items/ItemsManager.h"
#include "merge/GameController.h"
#include "screens/PauseController.h"
#include "services/SoundManager.h"
#include "tests/GameplayFixture.h"
#include "tests/PlayScript.h"

namespace nf {
namespace {

using ZuvedeviRarav::SoundManager;

// Where everything that moves in play is, and the clocks that drive it.
struct Snapshot {
    std::vector<Vec2> balls, bullets, items;
    Vec2 player;
    double gameTime = 0;
    int score = 0;
    float fallingSpeed = 0;
    // Floats and doubles compare exactly, without a tolerance, and the vectors by length and order
    // too, so two snapshots match only if both runs took identical steps.
    bool operator==(const Snapshot&) const = default;
};

// Copies the positions in the order findAll lists the components, so a comparison also notices
// when that order or the number of components changes.
template <class T>
std::vector<Vec2> positionsOf(World& world) {
    std::vector<T*> found;
    world.findAll(found);
    std::vector<Vec2> out;
    for (T* t : found) out.push_back(t->transform().position());
    return out;
}

class PauseTest : public test::GameplayTest {
protected:
    // Looks the controller up on each call, since restartRuntime replaces the world; there must be
    // one in the scene, as the result is dereferenced unchecked.
    PauseController& pause() { return *world().findFirst<PauseController>(); }
    // A name that isn't found counts as not shown, and so does an object whose parent is inactive.
    bool shown(const char* name) {
        GameObject* o = world().findObject(name);
        return o && o->activeInHierarchy();
    }
    // Goes through the real buttons, so it needs the menu on screen. playScript answers with an
    // empty string when every step went through.
    void startGame() { ASSERT_EQ(test::playScript(*runtime, "press getWeaponBtn\npress getWeaponBtn\npress playBtn\n"), ""); }
    Snapshot snapshot() {
        return {positionsOf<BallController>(world()), positionsOf<BulletController>(world()),
                positionsOf<ItemController>(world()), PlayerController::Instance->transform().position(),
                runtime->clock.gameTime, score().Score, game().currentBallFallingSpeed};
    }
    // A new game scene on a fresh runtime with the same seed: the unpaused twin of the run so far.
    void restartRuntime() {
        // Whatever is needed from the earlier run has to be copied out first, as Snapshot does
        // with its values; references into the old world don't outlive this.
        TearDown();
        SetUp();
    }
};

// Plays the same game twice, once with a pause in the middle and once without, and expects both to
// stand at the same place after the same number of game frames.
TEST_F(PauseTest, APausedGameResumesExactlyWhereAnUnpausedOneWouldBe) {
    startGame();
    frames(150);
    // With nothing in the air the position lists would be empty and equal whatever the pause did,
    // so the test insists on some balls and bullets first.
    ASSERT_GT(runtime->world.countActive<BallController>(), 3);
    ASSERT_GT(runtime->world.countActive<BulletController>(), 3);
    const Snapshot before = snapshot();

    ASSERT_EQ(test::playScript(*runtime, "key Escape\n"), "");
    EXPECT_TRUE(Time::paused());
    EXPECT_TRUE(shown("pauseUI"));
    EXPECT_FALSE(shown("pauseBtn"));
    frames(300);
    EXPECT_EQ(snapshot(), before) << "nothing moves, spawns, scores or counts while paused";
    EXPECT_EQ(dumpState(*runtime)["paused"], true);

    ASSERT_EQ(test::playScript(*runtime, "key Escape\nframes 90\n"), "");
    EXPECT_FALSE(Time::paused());
    EXPECT_FALSE(shown("pauseUI"));
    EXPECT_TRUE(shown("pauseBtn"));
    const Snapshot resumed = snapshot();
    EXPECT_NE(resumed, before);

    // The twin never pauses: the two frames of the second Escape (pressed, released) and the 90 after it are
    // the only game frames since the snapshot.
    restartRuntime();
    startGame();
    frames(150);
    // The twin must first reach the same state by itself. If it didn't, a difference at the end
    // would tell nothing about the pause.
    ASSERT_EQ(snapshot(), before);
    // Both runs come to 150 + 2 + 90 = 242 game frames; the first Escape and the 300 paused frames
    // add none.
    frames(2 + 90);
    EXPECT_EQ(snapshot(), resumed);
}

TEST_F(PauseTest, AScriptThatPausesWithEscapeDumpsTheSamePositionsThreeHundredFramesLater) {
    const auto dir = runtime->options().saveFolder;
    const std::string before = (dir / "before.json").string(), during = (dir / "during.json").string(),
                      after = (dir / "after.json").string();
    // One script takes all three dumps: just before the pause, 300 frames into it, and shortly
    // after the second Escape has ended it.
    ASSERT_EQ(test::playScript(*runtime, "press getWeaponBtn\npress getWeaponBtn\npress playBtn\nframes 200\ndump " +
                                             before + "\nkey Escape\nframes 300\ndump " + during +
                                             "\nkey Escape\nframes 2\ndump " + after + "\n"),
              "");
    auto read = [](const std::string& file) { return nlohmann::json::parse(std::ifstream(file)); };
    nlohmann::json b = read(before), d = read(during), a = read(after);
    ASSERT_GT(b["balls"].size(), 3u);
    EXPECT_EQ(b["paused"], false);
    EXPECT_EQ(d["paused"], true);
    EXPECT_EQ(a["paused"], false);
    // The frame counter runs on through a pause: 2 frames for the Escape, pressed and released,
    // and 300 after it. Game time, compared below, does not.
    EXPECT_EQ(d["frame"].get<int>() - b["frame"].get<int>(), 302);
    // Only fields the pause must hold are listed; "frame" and "paused" are left out because they
    // have to differ between these two dumps.
    for (const char* field : {"balls", "player", "time", "score", "activeBullets", "activeItems", "fallingSpeed"})
        EXPECT_EQ(d[field], b[field]) << field;
    EXPECT_NE(a["balls"], b["balls"]) << "resumed, they fall again";
}

// Each case brings a fresh game to some situation, runs a script there and states whether the game
// should then be paused.
TEST_F(PauseTest, OnlyAGameInPlayPausesAndOnlyResumeEndsThePause) {
    struct Case {
        const char* name;
        std::function<void()> reach;  // the situation the key meets
        const char* script;
        bool paused;
    };
    // Escape works both ways: once in play gives true, twice gives false. On the menu and during
    // the revive offer it must have no effect.
    const Case cases[] = {
        {"menu, Escape", [] {}, "key Escape\n", false},
        {"menu, P", [] {}, "key P\n", false},
        {"play, Escape", [this] { startGame(); }, "key Escape\n", true},
        {"play, P", [this] { startGame(); }, "key P\n", true},
        {"play, the pause button", [this] { startGame(); }, "press pauseBtn\n", true},
        {"play, a key that pauses nothing", [this] { startGame(); }, "key Space\n", false},
        {"play under an ad's card, the way leaving pauses",
         [this] {
             // A modal object is put over the running game and PauseBtn is called directly, not
             // through a key or a press; the script then only lets a frame pass.
             startGame();
             Canvas::current().setModal(world().create("ad card").handle());
             pause().PauseBtn();
         },
         "frames 1\n", false},
        {"revive offer, Escape", [this] { startGame(); game().Revive(); frames(1); }, "key Escape\n", false},
        {"paused, Escape twice", [this] { startGame(); }, "key Escape\nframes 30\nkey Escape\n", false},
        {"paused, Resume", [this] { startGame(); }, "key P\npress resumeBtn\n", false},
        {"paused, Enter", [this] { startGame(); }, "key P\nkey Return\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime per case, so that neither a pause nor a started game carries over; an
        // empty reach therefore means the menu.
        restartRuntime();
        c.reach();
        // The cases that end unpaused would prove little if reaching the situation had already
        // paused the game, so the starting point is checked.
        ASSERT_FALSE(Time::paused());
        ASSERT_EQ(test::playScript(*runtime, c.script), "");
        EXPECT_EQ(Time::paused(), c.paused);
        EXPECT_EQ(shown("pauseUI"), c.paused);
        // Two more seconds of frames catch a pause that ends by itself or one that begins late.
        frames(120);
        EXPECT_EQ(Time::paused(), c.paused) << "a pause lasts until Resume, and nothing else starts one";
    }
}

// The two sound buttons stand in for each other: one is shown while sound is on, the other while
// it is muted, whether a button or the M key made the change.
TEST_F(PauseTest, ThePausedPanelTogglesTheSoundAndShowsWhatMDid) {
    startGame();
    ASSERT_EQ(test::playScript(*runtime, "key P\n"), "");
    SoundManager& sound = *SoundManager::Instance;
    ASSERT_FALSE(sound.IsMuted());
    EXPECT_TRUE(shown("pauseSoundOnBtn"));
    EXPECT_FALSE(shown("pauseSoundOffBtn"));
    ASSERT_EQ(test::playScript(*runtime, "press pauseSoundOnBtn\n"), "");
    EXPECT_TRUE(sound.IsMuted());
    // The choice is in the store as soon as the button was pressed, without waiting for the game
    // to resume or end.
    EXPECT_EQ(runtime->store.getInt("MutePreference"), 1);
    EXPECT_FALSE(shown("pauseSoundOnBtn"));
    EXPECT_TRUE(shown("pauseSoundOffBtn"));
    ASSERT_EQ(test::playScript(*runtime, "key M\n"), "");
    EXPECT_FALSE(sound.IsMuted());
    EXPECT_TRUE(shown("pauseSoundOnBtn"));
    EXPECT_TRUE(Time::paused()) << "the sound toggles leave the pause alone";
    // Escape resumes first, so this M arrives in play, where the earlier one arrived during the
    // pause.
    ASSERT_EQ(test::playScript(*runtime, "key Escape\nkey M\n"), "");
    EXPECT_TRUE(sound.IsMuted()) << "M mutes in play too";
}

TEST_F(PauseTest, APauseHoldsGameTimeRoutinesAndDelayedCallsWhileRealTimeRoutinesGoOn) {
    // Counts the steps of three routines that differ only in what they wait for, plus one delayed
    // call, so that each kind of waiting can be checked separately.
    struct Counter : Behaviour<Counter> {
        int frameSteps = 0, gameSteps = 0, realSteps = 0, delayed = 0;
        Routine everyFrame() {
            for (;;) {
                // Each routine counts before it waits, so a count is the number of times the
                // routine was resumed, its first run included.
                ++frameSteps;
                co_await nextFrame();
            }
        }
        Routine everyGameSecond() {
            for (;;) {
                ++gameSteps;
                // The wait is a quarter of a second of game time, so it makes no progress while
                // the game clock stands.
                co_await seconds(0.25f);
            }
        }
        Routine everyRealSecond() {
            for (;;) {
                ++realSteps;
                // The same quarter second measured in real time, which a pause doesn't stop.
                co_await realSeconds(0.25f);
            }
        }
    };
    auto& c = world().create("counter").addComponent<Counter>();
    c.startRoutine(c.everyFrame());
    c.startRoutine(c.everyGameSecond());
    c.startRoutine(c.everyRealSecond());
    // The delay has to outlast the start of the game below; a call that had already run before the
    // pause would leave its count unchanged for the wrong reason.
    c.invoke([&c] { ++c.delayed; }, 0.5f);
    startGame();
    ASSERT_EQ(test::playScript(*runtime, "key P\n"), "");
    // A copy, not a reference: the component in the world goes on counting while these numbers
    // stay as they were when the pause began.
    const Counter held = c;
    frames(120);  // two seconds of real time
    EXPECT_EQ(c.frameSteps, held.frameSteps);
    EXPECT_EQ(c.gameSteps, held.gameSteps);
    EXPECT_EQ(c.delayed, held.delayed);
    // Two real seconds at one step every 0.25 s make 2 / 0.25 = 8 further steps.
    EXPECT_EQ(c.realSteps, held.realSteps + 8);
}

TEST_F(PauseTest, ThePauseHoldsTheSoundsPlayingAndResumeLetsThemGoOn) {
    startGame();
    frames(10);
    Audio& audio = runtime->audio;
    audio.playMusic(audio.clip("tick"), 1, true);
    audio.playOneShot(audio.clip("gameOver"), 1);
    // Read straight after playing, before the game can start another one-shot and make that the
    // last one.
    const int effect = audio.lastOneShot().channel;
    // The channel number is used in every check on the effect below, so a negative one ends the
    // test here.
    ASSERT_GE(effect, 0);
    ASSERT_EQ(test::playScript(*runtime, "key P\n"), "");
    EXPECT_TRUE(audio.musicPaused());
    EXPECT_TRUE(audio.channelPaused(effect));
    frames(30);
    EXPECT_TRUE(audio.channelPaused(effect)) << "held for as long as the pause lasts";
    ASSERT_EQ(test::playScript(*runtime, "press resumeBtn\n"), "");
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_FALSE(audio.channelPaused(effect));
    // Not being paused would also be true of a sound that had ended; only together with still
    // playing does it show that the effect was resumed.
    EXPECT_TRUE(audio.channelPlaying(effect)) << "the effect goes on from where it stood";
}

class LeavingTest : public PauseTest {
protected:
    void adjust(RuntimeOptions& o) override { o.gamepads = true; }  // so that the runtime polls SDL's events
    // The event is zeroed first, and windowEvent matters only for SDL_WINDOWEVENT; the background
    // events leave it 0. SDL_PushEvent returns 1 when the event was queued, 0 when a filter
    // dropped it and a negative number on error.
    void push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(LeavingTest, LosingFocusMinimisingOrGoingToTheBackgroundPausesAndNothingResumesButTheButton) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
        {"background", SDL_APP_WILLENTERBACKGROUND, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartRuntime();
        // The first push meets the menu, the second, further down, a game in play: the same event
        // must pause only the latter.
        push(c.type, c.windowEvent);
        frames(2);
        EXPECT_FALSE(Time::paused()) << "on the menu there is nothing to pause";
        startGame();
        ASSERT_EQ(test::playScript(*runtime, "gamepad dpright 1\nframes 2\n"), "");
        push(c.type, c.windowEvent);
        // A single frame has to be enough, since the system may leave the game little time after
        // such an event.
        frames(1);
        EXPECT_TRUE(Time::paused());
        // All three signs of coming back are sent in every case, whichever way the game was left,
        // and the pause must survive them for 60 frames.
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
        push(SDL_APP_DIDENTERFOREGROUND);
        frames(60);
        EXPECT_TRUE(Time::paused());
        ASSERT_EQ(test::playScript(*runtime, "press resumeBtn\n"), "");
        EXPECT_FALSE(Time::paused());
    }
}

// A write another process held up is still only in memory; leaving must put it in the file, where anything
// reading the save after the game is gone (or killed) finds it.
TEST_F(LeavingTest, LeavingWritesWhatTheFileStillLackedBeforeTheGameEnds) {
    // The same three ways of leaving as above, here met on the menu: no game is started, so the
    // write can't depend on a pause beginning.
    const struct {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
    } cases[] = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
        {"background", SDL_APP_WILLENTERBACKGROUND, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartRuntime();
        frames(2);
        const auto folder = runtime->options().saveFolder;
        sqlite3* other = nullptr;
        // A second connection to the save's database plays the part of the other process.
        ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so
        // the store's own write can't get through until the COMMIT.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            // The capture covers only the held-up write, so anything logged by it is kept apart
            // from the rest of the test.
            Log::Capture log;
            runtime->store.setInt("leftWithThis", 42);
        }
        EXPECT_FALSE(runtime->store.written()) << "the other process's lock held the write up";
        // The lock has to go before the event is pushed, or the write made on leaving would be
        // held up as well.
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // A new Store on the same folder sees what the file holds, not what the running game has
        // in memory. The default of -1 shows that the value is still missing, even with the lock
        // gone.
        EXPECT_EQ(Store(folder).getInt("leftWithThis", -1), -1);

        push(c.type, c.windowEvent);
        frames(1);
        EXPECT_TRUE(runtime->store.written());
        // Read through another new Store while the runtime is still alive, so it is the leaving
        // that wrote the value and not the shutdown.
        EXPECT_EQ(Store(folder).getInt("leftWithThis", -1), 42);
    }
}

}  // namespace
}  // namespace nf
