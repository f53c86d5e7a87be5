// The runtime's clocks: frame time, scaled game time, real time, the time scale, the pause and the target
// frame rate.
#pragma once
#include <cstdint>

namespace nf {

struct Clock {
    double gameTime = 0;      // seconds of scaled game time since start
    double realTime = 0;      // seconds of real time since start (simulated 1/60 s per frame headless)
    float deltaTime = 0;      // scaled seconds of this frame
    float realDeltaTime = 0;  // unscaled seconds of this frame
    float timeScale = 1;
    // Paused, game time stands still whatever the time scale; real time goes on.
    bool paused = false;
    std::uint64_t frame = 0;  // frames begun so far; the first frame is 1
    int targetFrameRate = 60;

    // Longest frame we simulate at once: a stalled window (dragged, debugger) must not teleport the game.
    static constexpr float maxFrameTime = 0.1f;
    static constexpr float headlessFrameTime = 1.0f / 60.0f;

    void advance(float realSeconds) {
        if (realSeconds > maxFrameTime) realSeconds = maxFrameTime;
        if (realSeconds < 0) realSeconds = 0;
        ++frame;
        realDeltaTime = realSeconds;
        deltaTime = paused ? 0 : realSeconds * timeScale;
        realTime += realSeconds;
        gameTime += deltaTime;
    }
};

}  // namespace nf
