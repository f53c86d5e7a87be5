// A boost-up weapon launched from the cannon: it climbs straight up until it is off the top of the screen or
// the game leaves play. A bomb also spins and sprays bullets; missiles and lasers clear balls by touch.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"
#include "items/BoostUpType.h"

class BoostUpController : public nf::Behaviour<BoostUpController> {
public:
    BoostUpType boostUpType = BoostUpType::BOMB;
    // The bomb's shot directions, filled at its first launch and kept for the next ones.
    std::vector<nf::Vec2> listDirection;

    // Starts the flight of a weapon that has been placed and activated.
    void MoveUp();

private:
    nf::Routine Moving();
    nf::Routine Fire();
    nf::Routine Rotate();
};
