// The pips on a board piece that tell its level at a glance: one at level 0, two at level 1, three at the top,
// so that two pieces of one family but of different levels never look alike.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace nf {
class SpriteRenderer;
}

class LevelMark : public nf::Behaviour<LevelMark> {
public:
    void awake() override;
    // A level outside the board's range shows no pips.
    void Show(int level);
    // How many pips it shows.
    int Pips() const { return pips_; }

private:
    nf::Ref<nf::SpriteRenderer> renderer_;
    int pips_ = 0;
};
