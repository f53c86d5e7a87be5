// What the merge board keeps across scene loads; kept in the Session.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "merge/GameResources.h"

struct BoardSession : nf::Behaviour<BoardSession> {
    // Weapon draws and ad requests so far; it paces the board's ad requests.
    int clickGetWeaponCount = 0;
    // The weapon families in the order they loaded (the family index).
    std::vector<GameResources> catalogue;
    bool catalogueLoaded = false;
};
