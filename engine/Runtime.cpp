#include "engine/Runtime.h"

#include <SDL.h>

#include <chrono>

#include "engine/Log.h"
#include "engine/Time.h"

namespace nf {

namespace {
Runtime* g_current = nullptr;
}

Runtime& Runtime::current() { return *g_current; }
Clock& clock() { return g_current->clock; }
Random& random() { return g_current->random; }

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    g_current = this;
    if (options_.development) Log::setDevelopmentBuild(true);
    random.setSeed(options_.seeded ? options_.seed
                                   : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (window_) lastTicks_ = SDL_GetPerformanceCounter();
}

Runtime::~Runtime() {
    world.quit();
    store.save();
    if (g_current == this) g_current = nullptr;
}

void Runtime::pollPlatformEvents() {
    if (window_) {
        window_->updateLetterbox(input);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (input.handleSdlEvent(e)) continue;
            switch (e.type) {
                case SDL_QUIT: quitRequested_ = true; break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_TERMINATING: store.save(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        store.save();
                    break;
                default: break;
            }
        }
    }
    input.beginFrame();
    canvas.routePointer(input);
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
    // 1. Platform events: injected input, pointer, window, quit, going to the background; the user interface
    //    takes the pointer before any game code sees it.
    pollPlatformEvents();

    // 2. Clocks.
    advanceClocks();

    // 3. Physics: physics hooks, then colliders synced and trigger-enter delivered to both objects.
    world.runFixedUpdates();
    physics.step();

    // 4. First-frame hooks of newly enabled components, then frame hooks.
    world.runStartsAndUpdates();

    // 5. Routines due this frame, in the order they were scheduled; then delayed calls.
    world.routines().runDue();

    // 6. Late hooks.
    world.runLateUpdates();

    // 7. Render the world, then the user interface; GUI hooks. Headless, only a frame with a capture is drawn.
    if (renderer.beginFrame(screenCapture.pending())) {
        worldPass_.draw(world, renderer);
        renderer.drawUi();
    }
    world.runGUI();

    // 8. End of frame: screen captures of what was drawn, the picture shown, deferred destroys, a pending
    //    scene load.
    screenCapture.endFrame(renderer);
    renderer.endFrame();
    world.endFrame();
}

void Runtime::run() {
    while (!quitRequested_) {
        std::uint64_t begun = window_ ? SDL_GetPerformanceCounter() : 0;
        runFrame();
        if (window_ && clock.targetFrameRate > 0) {
            double spent = double(SDL_GetPerformanceCounter() - begun) / double(SDL_GetPerformanceFrequency());
            double budget = 1.0 / clock.targetFrameRate;
            if (spent < budget) SDL_Delay(std::uint32_t((budget - spent) * 1000));
        }
    }
}

}  // namespace nf
