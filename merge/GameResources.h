// One weapon family as loaded from its data resource: its pieces, lowest level first.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "merge/BulletConfig.h"

class GameResources {
public:
    std::string resourceName;
    // The position in the list is the level.
    std::vector<BulletConfig> items;

    // The family in assets/<resourceName>.json; nothing, with one log line naming it, if it is missing,
    // malformed, or has fewer pieces than the board's levels.
    static std::optional<GameResources> Load(const std::string& resourceName);
};
