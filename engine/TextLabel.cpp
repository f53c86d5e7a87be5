/*
 * Turns the label's world-unit size into the sizes Text needs, for measuring and for drawing.
 */
#include "engine/TextLabel.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace nf {

Rect TextLabel::bounds() const {
    const float size = size_ * std::abs(transform().lossyScale().y);
    const Text::Box box = text_.box(size);
    // Relative to the object's position, y upwards: a middle of 0.3 and a height of 0.5 put the
    // bottom at -0.2.
    const Rect local{-anchorShare(text_.align()) * box.width, box.middle - box.height, box.width, box.height};
    return turnedBounds(local, transform().rotation(), transform().position());
}

void TextLabel::draw(Renderer& renderer, const Camera& camera) {
    text_.setSize(size_ * std::abs(transform().lossyScale().y) * pixelsPerWorldUnit(camera));
    renderer.drawText(text_, camera.worldToScreen(transform().position()), color, transform().rotation());
}

}  // namespace nf
