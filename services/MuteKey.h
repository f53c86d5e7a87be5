// The M key mutes or unmutes the game anywhere, paused or not, through the sound service's own toggle.
#pragma once
#include "engine/Component.h"

class MuteKey : public nf::Behaviour<MuteKey> {
public:
    void update() override;
    bool runsWhilePaused() const override { return true; }
};
