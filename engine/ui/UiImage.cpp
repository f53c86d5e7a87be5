/*
 * Draws the art or a plain fill in the placed rectangle, cut down to the fill amount, with partial
 * radial sweeps handed to drawRadialFill.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/ui/RadialFill.h"
#include "engine/ui/UiRect.h"

namespace nf {

void UiImage::setArt(std::string_view path) { art_ = &Renderer::current().art(path); }

void UiImage::draw(Renderer& renderer, const UiPlacement& placement) {
    const Rect whole = placement.screen();
    const Color shown = drawnColor();
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0 || shown.a <= 0) return;
    if (fillMethod == FillMethod::Radial && amount < 1) {
        drawRadialFill(renderer, art_, whole, amount, shown);
        return;
    }
    Rect part = whole;
    DrawOptions options;
    options.tint = shown;
    options.rotation = transform().rotation();
    // The drawn width and the sampled width shrink together, so the picture is cropped rather than
    // squeezed: 0.25 of an image 200 wide draws 50.
    if (fillMethod == FillMethod::Horizontal) part.width *= amount, options.source.width = amount;
    if (fillMethod == FillMethod::Vertical) part.height *= amount, options.source.height = amount;
    if (art_)
        renderer.drawArt(*art_, part, options);
    else
        renderer.fillRect(part, shown);
}

}  // namespace nf
