#include "engine/Runtime.h"

#include <SDL.h>

#include <chrono>

#include "engine/CurrentInstance.h"
#include "engine/FirstFrameStamp.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WorldDrawable.h"
#include "engine/ui/UiGraphic.h"

namespace nf {

Runtime& Runtime::current() { return CurrentInstance<Runtime>::get(); }
Clock& clock() { return CurrentInstance<Runtime>::get().clock; }
Random& random() { return CurrentInstance<Runtime>::get().random; }

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    CurrentInstance<Runtime>::set(*this);
    if (options_.development) Log::setDevelopmentBuild(true);
    random.setSeed(options_.seeded ? options_.seed
                                   : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (window_) {
        window_->restore(store);
        lastTicks_ = SDL_GetPerformanceCounter();
    }
}

Runtime::~Runtime() {
    world.quit();
    store.saveAtExit();
    CurrentInstance<Runtime>::clear(*this);
}

void Runtime::pollPlatformEvents() {
    leftThisFrame_ = false;
    if (window_) window_->updateLetterbox(input);
    if (window_ || gamepads.listening()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleSdlEvent(e);
    }
    input.beginFrame();
    keyboard.beginFrame();
    gamepads.beginFrame();
    if (window_ && keyboard.pressed(Key::F11)) {
        window_->toggleFullScreen(store);
        renderer.redrawWhole();
    }
    canvas.routePointer(input);
    canvas.routeShortcuts(keyboard, gamepads);
}

void Runtime::handleSdlEvent(const SDL_Event& e) {
    if (input.handleSdlEvent(e) || keyboard.handleSdlEvent(e) || gamepads.handleSdlEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: playerLeft(); break;
        case SDL_APP_TERMINATING: store.save(); break;
        case SDL_WINDOWEVENT:
            // Exposed, resized, shown again: what the window shows may no longer be the picture last drawn.
            renderer.redrawWhole();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                playerLeft();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_)
                window_->rememberSize(store);
            break;
        default: break;
    }
}

// Keys held as the focus goes would never see their release: they come up now.
void Runtime::playerLeft() {
    store.save();
    keyboard.releaseAll();
    leftThisFrame_ = true;
}

void Runtime::advanceClocks() {
    if (!window_) {
        clock.advance(Clock::headlessFrameTime);
        return;
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    float elapsed = float(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency()));
    lastTicks_ = now;
    clock.advance(clock.frame == 0 ? Clock::headlessFrameTime : elapsed);
}

void Runtime::runFrame() {
    // 1. Platform events: injected input, pointer, keys, gamepads, window, quit; leaving (focus lost,
    //    minimised, background) flushes the store and is told to the game; the user interface takes the
    //    pointer, then the shortcut keys and buttons, before any game code sees them.
    pollPlatformEvents();

    // 2. Clocks.
    advanceClocks();

    // 3. Physics: physics hooks, then colliders synced and trigger-enter delivered to both objects. Paused,
    //    nothing has moved.
    if (!clock.paused()) {
        world.runFixedUpdates();
        physics.step();
    }

    // 4. First-frame hooks of newly enabled components, then frame hooks; paused, only of those that run
    //    while paused.
    world.runStartsAndUpdates();

    // 5. Routines due this frame, in the order they were scheduled; then delayed calls. Paused, only routines
    //    waiting in real time.
    world.routines().runDue();

    // 6. Late hooks, paused as in 4.
    world.runLateUpdates();

    // 7. Render the world, then the user interface; GUI hooks. Headless, only a frame with a capture is drawn.
    //    Before that, when drawables were made (a scene built, a pool filled), what drawing them will need is
    //    made, shown or not yet: from then on what first appears in play is drawn from memory.
    prepareWhatWasMade();
    if (renderer.beginFrame(screenCapture.pending())) {
        worldPass_.draw(world, renderer);
        renderer.drawUi();
    }
    world.runGUI();

    // 8. End of frame: the sounds playing held or let go with the pause, screen captures of what was drawn,
    //    the picture shown, deferred destroys, a pending scene load.
    audio.setHeld(clock.paused());
    screenCapture.endFrame(renderer);
    renderer.endFrame();
    if (clock.frame == 1) FirstFrameStamp::firstFrameShown();
    world.endFrame();
}

void Runtime::prepareWhatWasMade() {
    const std::uint64_t made = WorldDrawable::made() + UiGraphic::made();
    // Not in the first frame, which is shown as soon as it can be.
    if (made == drawablesPrepared_ || clock.frame <= 1) return;
    drawablesPrepared_ = made;
    for (const Renderer::Preparing what : {Renderer::Preparing::Shown, Renderer::Preparing::Small}) {
        if (!renderer.beginPreparing(what)) return;
        worldPass_.prepare(world, renderer);
        renderer.drawUi();
        renderer.endPreparing();
    }
    screenCapture.prepare(renderer);
}

bool Runtime::prepareAhead(Ahead what, double seconds) {
    const bool ofWorld = what == Ahead::World;
    if (!renderer.beginPreparing(ofWorld ? Renderer::Preparing::Shown : Renderer::Preparing::Small)) return true;
    renderer.limitPreparing(seconds);
    if (ofWorld) worldPass_.prepare(world, renderer);
    else renderer.drawUi();
    renderer.limitPreparing(0);
    renderer.endPreparing();
    return renderer.preparedAll();
}

void Runtime::runPacedFrame() {
    std::uint64_t begun = window_ ? SDL_GetPerformanceCounter() : 0;
    runFrame();
    if (window_ && clock.targetFrameRate > 0) {
        double spent = double(SDL_GetPerformanceCounter() - begun) / double(SDL_GetPerformanceFrequency());
        double budget = 1.0 / clock.targetFrameRate;
        if (spent < budget) SDL_Delay(std::uint32_t((budget - spent) * 1000));
    }
}

void Runtime::run() {
    while (!quitRequested_) runPacedFrame();
}

}  // namespace nf
