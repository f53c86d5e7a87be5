// Keeps a menu-only object (the merge board) out of the play field: it is hidden once a game starts.
// The next load of the game scene builds the menu afresh.
#pragma once
#include "core/StaticEvent.h"
#include "engine/Component.h"

class HideWhilePlaying : public nf::Behaviour<HideWhilePlaying> {
public:
    void onEnable() override;
    void onDisable() override;

private:
    StaticEvent<int>::Token token_ = 0;
};
