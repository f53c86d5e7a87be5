// Keeps its object turning about z without end, one full turn every rotationDuration seconds of game time.
// It has no rotation-mode setting: the turn always goes the whole way round, each one on from the last, which
// is what every additive or beyond-360 mode gives; a shortest-path mode would turn a 360-degree target into no
// turn at all, so the setting could only break the spin.
#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/Tween.h"

class Ro360 : public nf::Behaviour<Ro360> {
public:
    float rotationDuration = 10;

    void start() override;
    void update() override;

private:
    std::optional<nf::tween::Spin> spin;
};
