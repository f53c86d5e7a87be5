/*
 * Fits the text to its placed rectangle; shown() repeats the sizing steps of draw(), so that it
 * reports what is drawn.
 */
#include "engine/ui/UiLabel.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/ui/UiRect.h"

namespace nf {

Text::Shown UiLabel::shown() {
    const UiRect* rect = getComponent<UiRect>();
    const UiPlacement placement = rect ? rect->placement() : UiPlacement{};
    text_.setSize(size_ * placement.scale.y);
    text_.fitWithin(placement.screen().width);
    return text_.shown(Renderer::current());
}

void UiLabel::draw(Renderer& renderer, const UiPlacement& placement) {
    const Rect r = placement.screen();
    // Size 40 under a vertical scale of 1.5 is set as 60, before fitting to the scaled width.
    text_.setSize(size_ * placement.scale.y);
    text_.fitWithin(r.width);
    renderer.drawText(text_, {r.x + r.width * anchorShare(text_.align()), r.center().y}, drawnColor());
}

}  // namespace nf
