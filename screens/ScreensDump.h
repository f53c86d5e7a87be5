// What the upgrade and character screens show, for the state dump: levels, prices and which buttons a tap
// would click. Nothing is written while neither screen is loaded.
#pragma once
#include <nlohmann/json.hpp>

void describeScreens(nlohmann::json& state);
