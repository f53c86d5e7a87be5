/*
 * Maps points between world, viewport and screen, with the viewport as the middle step:
 * worldToScreen() and screenToWorld() each chain two conversions. The camera's position is the
 * viewport's centre; its rotation and scale are not used.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace nf {

Camera* Camera::main() { return World::current().findFirst<Camera>(); }

float Camera::aspect() const { return Screen::width / Screen::height; }

Vec2 Camera::worldToViewport(Vec2 world) const {
    Vec2 rel = world - transform().position();
    // With orthographicSize 5, a point 5 above the camera gives 0.5 + 5 / 10 = 1, the top edge.
    return {0.5f + rel.x / (2 * halfWidth()), 0.5f + rel.y / (2 * orthographicSize)};
}

Vec2 Camera::viewportToWorld(Vec2 viewport) const {
    Vec2 centre = transform().position();
    return {centre.x + (viewport.x - 0.5f) * 2 * halfWidth(), centre.y + (viewport.y - 0.5f) * 2 * orthographicSize};
}

Vec2 Camera::worldToScreen(Vec2 world) const { return viewportToScreen(worldToViewport(world)); }
Vec2 Camera::screenToWorld(Vec2 screen) const { return viewportToWorld(screenToViewport(screen)); }
Vec2 Camera::screenToViewport(Vec2 screen) { return {screen.x / Screen::width, screen.y / Screen::height}; }
Vec2 Camera::viewportToScreen(Vec2 viewport) { return {viewport.x * Screen::width, viewport.y * Screen::height}; }

}  // namespace nf
