/*
 * Places the text by its alignment and sets its size from the vertical scale just before each
 * draw.
 */
#include "engine/ui/UiLabel.h"

#include "engine/Renderer.h"
#include "engine/ui/UiRect.h"

namespace nf {

void UiLabel::draw(Renderer& renderer, const UiPlacement& placement) {
    const Rect r = placement.screen();
    text_.setSize(size_ * placement.scale.y);
    renderer.drawText(text_, {r.x + r.width * anchorShare(text_.align()), r.center().y}, drawnColor());
}

}  // namespace nf
