// Read access to the running game's clocks and its shared random generator, for game code.
#pragma once
#include "engine/Clock.h"
#include "engine/Random.h"

namespace nf {

Clock& clock();
Random& random();

namespace Time {
inline float deltaTime() { return clock().deltaTime; }
inline float realDeltaTime() { return clock().realDeltaTime; }
inline float time() { return float(clock().gameTime); }
inline double realTime() { return clock().realTime; }
inline float timeScale() { return clock().timeScale; }
inline void setTimeScale(float s) { clock().timeScale = s < 0 ? 0 : s; }
// While paused the world stands still: see engine/Runtime.h for what still runs.
inline bool paused() { return clock().paused(); }
inline bool heldBy(TimeHold who) { return clock().heldBy(who); }
inline void hold(TimeHold who, bool held) { clock().hold(who, held); }
inline std::uint64_t frameCount() { return clock().frame; }
inline void setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
}  // namespace Time

}  // namespace nf
