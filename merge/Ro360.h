// Keeps its object turning about z without end, one full turn every rotationDuration seconds of game time.
#pragma once
#include <optional>

#include "engine/Component.h"
#include "platform/Tween.h"

class Ro360 : public nf::Behaviour<Ro360> {
public:
    float rotationDuration = 10;

    void start() override;
    void update() override;

private:
    std::optional<nf::tween::Spin> spin;
};
