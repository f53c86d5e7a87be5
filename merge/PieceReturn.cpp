#include "merge/PieceReturn.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

using nf::tween::Ease;
using nf::tween::Keyframe;

void PieceReturn::From(nf::Vec2 worldPoint, bool shake) {
    const nf::Transform* cell = transform().parent();
    if (!cell) return;  // not in a cell: nowhere to go home to
    offset_ = cell->inverseTransformPoint(worldPoint);
    // The share of the way still to go: quick at first, settling into the cell.
    const Keyframe slide[] = {{0, 1}, {slideSeconds, 0, Ease::OutQuad}};
    slide_.emplace(slide);
    shake_.reset();
    if (shake) {
        const float s = slideSeconds, step = shakeSeconds / 6, w = shakeWidth;
        const Keyframe sideways[] = {{s, 0},
                                     {s + step, w, Ease::OutQuad},
                                     {s + 2 * step, -w, Ease::InOutQuad},
                                     {s + 3 * step, w * 0.6f, Ease::InOutQuad},
                                     {s + 4 * step, -w * 0.6f, Ease::InOutQuad},
                                     {s + 5 * step, w * 0.25f, Ease::InOutQuad},
                                     {s + shakeSeconds, 0, Ease::InOutQuad}};
        shake_.emplace(sideways);
    }
    transform().setLocalPosition(offset_);
}

void PieceReturn::update() {
    if (!Moving()) return;
    const float dt = nf::Time::deltaTime();
    const float left = slide_ ? slide_->step(dt) : 0;
    const float sideways = shake_ ? shake_->step(dt) : 0;
    if (slide_ && slide_->finished()) slide_.reset();
    if (shake_ && shake_->finished()) shake_.reset();
    // Exactly home once both are over, whatever the floats of the way there came to.
    transform().setLocalPosition(Moving() ? offset_ * left + nf::Vec2{sideways, 0} : nf::Vec2{0, 0});
}
