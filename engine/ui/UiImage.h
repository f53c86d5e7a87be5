// An interface picture: SVG art stretched over its rectangle, or a plain colour fill without art, shown in
// part by a fill amount: from the left, from the bottom, or a sweep clockwise from the top.
#pragma once
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/UiGraphic.h"

namespace nf {

class SvgArt;

enum class FillMethod { Horizontal, Vertical, Radial };

class UiImage : public Behaviour<UiImage>, public UiGraphic {
public:
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0..1 of the picture shown; values outside are taken as the nearer end.
    float fillAmount = 1;

    // Art by path under the assets folder; a missing one draws as a placeholder.
    void setArt(std::string_view path);
    // Art the renderer already holds (a sprite's, say), shared rather than looked up again.
    void setArt(SvgArt& art) { art_ = &art; }
    SvgArt* art() const { return art_; }

    void draw(Renderer& renderer, const UiPlacement& placement) override;

private:
    SvgArt* art_ = nullptr;
};

}  // namespace nf
