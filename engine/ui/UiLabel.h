// Interface text in its rectangle: at its left edge, middle or right edge as aligned, centred on the
// rectangle's height, grown with its rectangle's scale. Text wider than the rectangle shrinks, down to half
// its size, and is then cut short with an ellipsis, so it never runs past. Presses go through it to what
// lies below.
#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Text.h"
#include "engine/ui/UiGraphic.h"

namespace nf {

class UiLabel : public Behaviour<UiLabel>, public UiGraphic {
public:
    UiLabel() { raycastTarget = false; }

    const std::string& text() const { return text_.text(); }
    void setText(std::string_view text) { text_.setText(text); }
    void setNumber(long long value) { text_.setNumber(value); }
    // The em height in reference pixels, before the rectangle's scale.
    float size() const { return size_; }
    void setSize(float pixels) { size_ = pixels; }
    void setFace(FontFace face) { text_.setFace(face); }
    TextAlign align() const { return text_.align(); }
    void setAlign(TextAlign align) { text_.setAlign(align); }
    // How wide the text is at its size, in reference pixels before the rectangle's scale.
    float textWidth() const { return text_.box(size_).width; }
    // What drawing it shows in its rectangle as it is placed now: the size, the width (in screen reference
    // pixels) and the text, whole or cut short.
    Text::Shown shown();
    // Textures made so far (plain numbers need none).
    int rebuilds() const { return text_.rebuilds(); }

    void draw(Renderer& renderer, const UiPlacement& placement) override;

private:
    Text text_;
    float size_ = 40;
};

}  // namespace nf
