// A picture in the world: SVG art at its object's position, rotation and scale, seen through the main
// camera, tinted and in sorting order. Its bounds are what the game measures heights and widths with.
#pragma once
#include <optional>
#include <vector>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/WorldDrawable.h"

namespace nf {

class SvgArt;

class SpriteRenderer : public Behaviour<SpriteRenderer>, public WorldDrawable {
public:
    Color color = Color::white;
    // The point of the picture that sits at the object's position, 0..1 from its bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    // Art pixels per world unit, used while no size is set.
    float pixelsPerUnit = 100;
    bool flipX = false;
    bool flipY = false;
    // Colours it is also drawn in (a ball's, one for each toughness): made ready with it, so that the first
    // ball of a colour is drawn from memory.
    std::vector<Color> otherColors;

    // Art by path under the assets folder ("sprites/ball.svg"); a missing one draws as a placeholder.
    void setArt(std::string_view path);
    SvgArt* art() const { return art_; }
    // World units before the object's scale: as set, else the art's natural size over pixelsPerUnit.
    Vec2 size() const;
    void setSize(Vec2 worldSize) { size_ = worldSize; }
    // What the drawn picture covers in the world, with the object's scale and rotation.
    Rect bounds() const;

    void draw(Renderer& renderer, const Camera& camera) override;
    void prepare(Renderer& renderer, const Camera& camera) override;

private:
    // The picture relative to the object's position, scaled, before turning; the pivot it turns about.
    Rect localRect(Vec2& pivotOut) const;

    SvgArt* art_ = nullptr;
    std::optional<Vec2> size_;
};

}  // namespace nf
