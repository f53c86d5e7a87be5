// The runtime's clocks: frame time, scaled game time, real time, the time scale, what holds game time still and
// the target frame rate.
#pragma once
#include <cstdint>

namespace nf {

// What may hold game time still. Each holds and lets go on its own: the pause panel, and an ad on screen over
// the game. Game time runs only while none holds it, so an ad that ends during a pause leaves the game paused.
enum class TimeHold : std::uint8_t { Pause = 1, Ad = 2 };

struct Clock {
    double gameTime = 0;      // seconds of scaled game time since start
    double realTime = 0;      // seconds of real time since start (simulated 1/60 s per frame headless)
    float deltaTime = 0;      // scaled seconds of this frame
    float realDeltaTime = 0;  // unscaled seconds of this frame
    float timeScale = 1;
    // Held (paused), game time stands still whatever the time scale; real time goes on.
    std::uint8_t holds = 0;
    std::uint64_t frame = 0;  // frames begun so far; the first frame is 1
    int targetFrameRate = 60;

    // Longest frame we simulate at once: a stalled window (dragged, debugger) must not teleport the game.
    static constexpr float maxFrameTime = 0.1f;
    static constexpr float headlessFrameTime = 1.0f / 60.0f;

    bool paused() const { return holds != 0; }
    bool heldBy(TimeHold who) const { return (holds & std::uint8_t(who)) != 0; }
    void hold(TimeHold who, bool held) {
        holds = held ? std::uint8_t(holds | std::uint8_t(who)) : std::uint8_t(holds & ~std::uint8_t(who));
    }

    void advance(float realSeconds) {
        if (realSeconds > maxFrameTime) realSeconds = maxFrameTime;
        if (realSeconds < 0) realSeconds = 0;
        ++frame;
        realDeltaTime = realSeconds;
        deltaTime = paused() ? 0 : realSeconds * timeScale;
        realTime += realSeconds;
        gameTime += deltaTime;
    }
};

}  // namespace nf
