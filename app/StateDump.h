// The game's state as JSON for the script line `dump FILE`; enumerations appear by their names.
#pragma once
#include <nlohmann/json.hpp>

namespace nf {

class Runtime;

nlohmann::json dumpState(Runtime& runtime);

}  // namespace nf
