// The cannon's part of the game-state dump: its state by name, position, guns in use and the chosen character.
#pragma once
#include <nlohmann/json.hpp>

void describePlayer(nlohmann::json& state);
