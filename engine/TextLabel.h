// Text in the world, following its object (the number on a ball): drawn at the object's position,
// rotation and vertical scale through the main camera, in sorting order with the sprites.
#pragma once
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Text.h"
#include "engine/WorldDrawable.h"

namespace nf {

class TextLabel : public Behaviour<TextLabel>, public WorldDrawable {
public:
    Color color = Color::white;

    const std::string& text() const { return text_.text(); }
    void setText(std::string_view text) { text_.setText(text); }
    void setNumber(long long value) { text_.setNumber(value); }
    // The em height in world units, before the object's scale.
    float size() const { return size_; }
    void setSize(float worldUnits) { size_ = worldUnits; }
    void setFace(FontFace face) { text_.setFace(face); }
    void setAlign(TextAlign align) { text_.setAlign(align); }

    // What the text covers in the world, with the object's scale and rotation.
    Rect bounds() const;
    // Textures made so far (plain numbers need none).
    int rebuilds() const { return text_.rebuilds(); }

    void draw(Renderer& renderer, const Camera& camera) override;

private:
    Text text_;
    float size_ = 0.5f;
};

}  // namespace nf
