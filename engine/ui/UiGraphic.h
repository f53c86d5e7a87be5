// What the canvas draws and hits: the common part of labels, images and raw images. Its colour's alpha is
// what animators fade.
#pragma once
#include <cstdint>

#include "engine/Animator.h"
#include "engine/Color.h"

namespace nf {

class Component;
class Renderer;
class UiRect;
struct UiPlacement;

class UiGraphic : public AlphaTarget {
public:
    Color color = Color::white;
    // Multiplies the colour: the look a button gives its image in each of its states.
    Color tint = Color::white;
    // Whether a press on it lands on the interface (and on the button it belongs to) rather than the world.
    bool raycastTarget = true;

    void setAlpha(float alpha) override { color.a = alpha; }
    Color drawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    virtual void draw(Renderer& renderer, const UiPlacement& placement) = 0;

    // Graphics made so far, clones included.
    static std::uint64_t made();

protected:
    UiGraphic();
    // A copy finds the rectangle of its own object.
    UiGraphic(const UiGraphic& o);
    UiGraphic& operator=(const UiGraphic&) = delete;
    ~UiGraphic() = default;

private:
    friend class Canvas;
    // The rectangle on the graphic's object, found on first need; nullptr (and one log line) if it has none.
    UiRect* layout(const Component& self);

    UiRect* rect_ = nullptr;
    bool reportedNoRect_ = false;
};

}  // namespace nf
