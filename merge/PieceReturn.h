// A board piece let go where it cannot land glides back into its cell from where it was let go; after a
// failed merge it shakes there a moment, so that the player sees the merge did not take. The piece lies in
// its cell all along (the cell is full, the cannon would fire it): only its picture travels, and it ends
// exactly at the cell's centre.
#pragma once
#include <optional>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Vec2.h"

class PieceReturn : public nf::Behaviour<PieceReturn> {
public:
    static constexpr float slideSeconds = 0.16f;
    static constexpr float shakeSeconds = 0.32f;
    static constexpr float shakeWidth = 0.22f;  // world units to either side

    // Starts the glide from a point of the world; a shake, when asked, follows it.
    void From(nf::Vec2 worldPoint, bool shake);
    bool Moving() const { return slide_.has_value() || shake_.has_value(); }

    void update() override;

private:
    nf::Vec2 offset_;  // where it was let go, from the cell's centre
    std::optional<nf::tween::Sequence> slide_;
    std::optional<nf::tween::Sequence> shake_;
};
