/*
 * Hands the texture to the renderer with only the tint set, so the object's rotation is not passed
 * on.
 */
#include "engine/ui/UiRawImage.h"

#include "engine/Renderer.h"
#include "engine/ui/UiRect.h"

namespace nf {

void UiRawImage::draw(Renderer& renderer, const UiPlacement& placement) {
    if (!texture) return;
    DrawOptions options;
    options.tint = drawnColor();
    renderer.drawTexture(*texture, placement.screen(), options);
}

}  // namespace nf
