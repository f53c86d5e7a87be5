// An interface picture from a texture made at run time, such as a screenshot loaded back, stretched over
// its rectangle and tinted by its colour. Without a texture it shows nothing.
#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Texture.h"
#include "engine/ui/UiGraphic.h"

namespace nf {

class UiRawImage : public Behaviour<UiRawImage>, public UiGraphic {
public:
    // Shared, so that a clone shows the same picture.
    std::shared_ptr<const Texture> texture;

    void draw(Renderer& renderer, const UiPlacement& placement) override;
};

}  // namespace nf
