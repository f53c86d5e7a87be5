// What a game leaves for the next loads of the game scene; kept in the Session.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

struct LastGame : nf::Behaviour<LastGame> {
    // Set by the first game over and never cleared: from then on every load of the game scene plays at once.
    bool isRestart = false;
    // The weapons of the latest game played, so that a game restarted without the menu keeps them.
    std::vector<nf::ObjectHandle> weapons;
};
