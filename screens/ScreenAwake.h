// Keeps the screen of a phone (or the desktop's screen saver) from going dark while a game is played.
// - Awake exactly while the game is playing or offering a revive and game time runs: the pause, the game-over
//   panel and the menu let the screen sleep again.
// - Asked of the platform only when that changes, and let go when the scene goes.
#pragma once
#include "engine/Component.h"

class ScreenAwake : public nf::Behaviour<ScreenAwake> {
public:
    void update() override;
    void onDestroy() override;
    bool runsWhilePaused() const override { return true; }

private:
    bool awake_ = false;
};
