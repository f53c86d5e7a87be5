#include "app/StateDump.h"

#include "engine/Runtime.h"

namespace nf {

nlohmann::json dumpState(Runtime& runtime) {
    nlohmann::json j;
    j["frame"] = runtime.clock.frame;
    j["time"] = runtime.clock.gameTime;
    j["scene"] = runtime.world.sceneName();
    return j;
}

}  // namespace nf
