// A numbered ball: falls from above the screen, counts down under bullet hits, explodes at its last hit,
// and starts the revive offer when it gets past the cannon.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"

namespace nf {
class SpriteRenderer;
class TextLabel;
}  // namespace nf

class BallController : public nf::Behaviour<BallController> {
public:
    int number = 1;
    float fallingSpeed = 0;
    // Shrink per hit; a fixed property of the game, not a setting.
    static constexpr float scaleDownFactor = 0;

    // True once the ball's lower edge is below the top of the screen; until then it ignores every contact.
    bool IsVisible() const { return isVisible; }
    // How the ball stood when this frame's contacts began: a ball exploded by one of them still counts as
    // visible to the others, so both sides of a contact judge it alike whichever hears it first.
    bool WasVisibleWhenContactsBegan() const;

    // Shows the number and starts the fall.
    void MoveBall();
    // Explodes the ball (sound and effect) and gives it back to its pool.
    void DisableObject();

    void awake() override;
    void onTriggerEnter(nf::Collider& other) override;

    nf::TextLabel* numberText() const { return numberText_.get(); }
    // What the ball shows now, which is what is left to shoot down (its label is the number's authority).
    int ShownNumber() const;

    // A ball's tint says at a glance how tough it is: one colour per doubling of the number.
    static std::size_t ColorIndexFor(int number);

private:
    nf::Routine MoveDown();
    nf::Routine SetGameOver();
    float HalfHeight() const;
    void Show(int n);

    bool isVisible = false;
    std::uint64_t explodedByContactInFrame_ = 0;  // 0: not by a contact since the ball was last shown
    nf::Ref<nf::TextLabel> numberText_;  // the label among the ball's children: the number's authority in play
    nf::Ref<nf::SpriteRenderer> spRender;
};
