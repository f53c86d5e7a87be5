// What a game leaves for the next loads of the game scene; kept in the Session.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

struct LastGame : nf::Behaviour<LastGame> {
    // Set by every game over: while set, every load of the game scene plays at once (Restart, and Back or Select
    // on the shop screens). The game-over panel's Menu button clears it to show the menu again.
    bool isRestart = false;
    // The weapons of the latest game played, so that a game restarted without the menu keeps them.
    std::vector<nf::ObjectHandle> weapons;
};
