// What the game asks of the cannon, which sits above it: the line that balls and pick-ups must not get past.
// The cannon publishes itself as Published<Cannon>.
#pragma once
#include "core/Published.h"

class Cannon {
public:
    // The lowest world y the cannon can be dragged to (its limitBottom).
    virtual float BottomLine() const = 0;

protected:
    ~Cannon() = default;
};
