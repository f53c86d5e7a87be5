/*
 * Places art in the world and draws it: localRect() works out the scaled, unturned rectangle
 * around the object's position, which bounds() turns in world units and draw() converts to screen
 * units, so both rest on the same geometry.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SvgArt.h"

namespace nf {

void SpriteRenderer::setArt(std::string_view path) { art_ = &Renderer::current().art(path); }

Vec2 SpriteRenderer::size() const {
    if (size_) return *size_;
    return art_ ? art_->size() / pixelsPerUnit : Vec2{};
}

Rect SpriteRenderer::localRect(Vec2& pivotOut) const {
    const Vec2 scale = transform().lossyScale();
    const Vec2 s = size();
    const float w = s.x * std::abs(scale.x), h = s.y * std::abs(scale.y);
    // A negative scale mirrors the picture about the object's position, and the pivot with it.
    pivotOut = {scale.x < 0 ? 1 - pivot.x : pivot.x, scale.y < 0 ? 1 - pivot.y : pivot.y};
    // With pivot.x 0.25, width 1 and scale.x -2, w is 2 and the mirrored pivot 0.75, so the
    // rectangle runs from -1.5 to 0.5.
    return {-pivotOut.x * w, -pivotOut.y * h, w, h};
}

Rect SpriteRenderer::bounds() const {
    Vec2 turnAbout;
    return turnedBounds(localRect(turnAbout), transform().rotation(), transform().position());
}

void SpriteRenderer::prepare(Renderer& renderer, const Camera& camera) {
    draw(renderer, camera);
    // draw() tints with color, so the other colours pass through that field and the object's own
    // must be put back.
    const Color own = color;
    for (const Color& other : otherColors) {
        color = other;
        draw(renderer, camera);
    }
    color = own;
}

void SpriteRenderer::draw(Renderer& renderer, const Camera& camera) {
    if (!art_) return;
    Vec2 turnAbout;
    const Rect local = localRect(turnAbout);
    const float k = pixelsPerWorldUnit(camera);
    const Vec2 at = camera.worldToScreen(transform().position());
    const Vec2 scale = transform().lossyScale();
    DrawOptions o;
    o.rotation = transform().rotation();
    o.pivot = turnAbout;
    o.tint = color;
    // A flip and a negative scale cancel out; flipX alone mirrors the picture within an unchanged
    // rectangle.
    o.flipX = flipX != (scale.x < 0);
    o.flipY = flipY != (scale.y < 0);
    renderer.drawArt(*art_, {at.x + local.x * k, at.y + local.y * k, local.width * k, local.height * k}, o);
}

}  // namespace nf
