// "New best!" on the game-over panel and its short celebration: the words flash in and blink, and a ring of
// sparkles bursts out from behind them. Only positions and alphas move, so nothing is drawn anew at another
// size and a celebration costs no allocation.
#pragma once
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace nf {
class Animator;
}

class NewBestCelebration : public nf::Behaviour<NewBestCelebration> {
public:
    // The name of the clip every animator below holds.
    static constexpr std::string_view clip = "celebrate";

    // On the words, and one on each sparkle; set by the scene.
    nf::Ref<nf::Animator> words;
    std::vector<nf::Ref<nf::Animator>> sparkles;

    // Plays every clip from its start, with the reward sound.
    void Celebrate();
};
