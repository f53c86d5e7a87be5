// The runtime: owns every subsystem of a running game and runs the frame.
//
// The frame, in order (runFrame is the only place that says it):
//   1. platform events: pointer, keys, gamepads plugged in or out and their buttons, window (F11 toggles full
//      screen), quit; the window losing focus or being minimised and the app going to the background flush
//      the store and are told to the game as "left" this frame (it pauses); the user interface routes the
//      pointer, then the keys and gamepad buttons that press its buttons, before the world sees them
//   2. clocks: frame time (fixed 1/60 s headless, clamped after a stall), game time, real time; while paused
//      game time stands still and only real time moves
//   3. physics: physics hooks, moved colliders synced, new overlaps found, trigger-enter to both sides (none
//      while paused: nothing moves)
//   4. first-frame hooks of newly enabled components, then frame hooks (while paused, only of components
//      that run while paused)
//   5. routines due this frame in the order they were scheduled, then delayed calls (while paused, only
//      routines waiting in real time)
//   6. late hooks (while paused, as in 4)
//   7. render the world, then the user interface; GUI hooks (headless, only in frames with a capture)
//   8. end of frame: the sounds playing held while paused (let go when game time runs again), screen
//      captures, the picture drawn where it changed and shown (a frame that changes nothing is neither;
//      window events draw it whole again), deferred destroys, a pending scene load
// Everything runs on the main thread; subsystems are reached through their current() accessors, valid
// while the Runtime exists.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Gamepads.h"
#include "engine/Input.h"
#include "engine/Keyboard.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/ScreenCapture.h"
#include "engine/Store.h"
#include "engine/Window.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/WorldRenderPass.h"

union SDL_Event;

namespace nf {

struct RuntimeOptions {
    std::filesystem::path saveFolder;  // already resolved
    std::uint64_t seed = 0;
    bool seeded = false;               // otherwise seeded from the clock
    bool headless = true;
    bool development = false;          // --dev: development-only warnings even in a release build
    bool gamepads = false;             // open gamepads even headless (tests with a virtual pad)
};

class Runtime {
    RuntimeOptions options_;  // first: the members below are built from it
    std::unique_ptr<Window> window_ = options_.headless ? nullptr : Window::open();

public:
    static Runtime& current();

    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void runFrame();
    // One frame; in a window, then waits out the rest of its share of the target frame rate (the window's
    // renderer does not wait for the screen).
    void runPacedFrame();
    // Runs frames until the window is closed or quit() is called; paced to the target frame rate.
    void run();
    // Before the first frame, what drawing the world as it stands (Ahead::World) or the interface's small
    // pictures (Ahead::Interface) will need, made now, for at most about the seconds given (0: all of it);
    // true once all of it is made. A page spreads its start-up over the browser's tasks so, and its first
    // frame is drawn mostly from memory.
    enum class Ahead { World, Interface };
    bool prepareAhead(Ahead what, double seconds = 0);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    const RuntimeOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    // This frame's platform events said the player left: focus lost, minimised, or the app in the background.
    bool leftThisFrame() const { return leftThisFrame_; }

    // The world comes last so that it is torn down first, while the services its components use still exist.
    Clock clock;
    Random random;
    Input input;
    Keyboard keyboard;
    Gamepads gamepads{!options_.headless || options_.gamepads};
    Resources resources;
    Physics physics;
    Store store{options_.saveFolder};
    Renderer renderer{window_.get()};  // after the window it draws into
    ScreenCapture screenCapture;
    Canvas canvas{renderer};  // sees the pointer before the world
    Audio audio{options_.headless};
    World world{clock};

private:
    void pollPlatformEvents();
    void handleSdlEvent(const SDL_Event& e);
    void playerLeft();
    void advanceClocks();
    void prepareWhatWasMade();

    WorldRenderPass worldPass_;
    std::uint64_t drawablesPrepared_ = 0;  // drawables made when the renderer last prepared
    std::uint64_t lastTicks_ = 0;
    bool quitRequested_ = false;
    bool leftThisFrame_ = false;
};

}  // namespace nf
