// Steers the cannon from the keyboard (arrow keys or A, D, W, S) and gamepads (left stick, d-pad) at a steady
// speed, within the four limits a drag keeps it in, and only while a drag could move it.
#pragma once
#include "engine/Component.h"

class CannonSteering : public nf::Behaviour<CannonSteering> {
public:
    // World units per second with a key held or the stick pushed all the way; the stick steers in proportion.
    float speed = 12;

    void update() override;
};
