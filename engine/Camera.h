// Orthographic camera: maps the play field (world units) to the reference screen and back.
// Screen: reference pixels, origin bottom-left, y up. Viewport: 0..1 across the screen, y up.
#pragma once
#include "engine/Component.h"
#include "engine/Vec2.h"

namespace nf {

class Camera : public Behaviour<Camera> {
public:
    // Half the visible height in world units.
    float orthographicSize = 5;

    // The first active camera, or nullptr.
    static Camera* main();

    float aspect() const;
    float halfWidth() const { return orthographicSize * aspect(); }

    Vec2 worldToViewport(Vec2 world) const;
    Vec2 viewportToWorld(Vec2 viewport) const;
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    static Vec2 screenToViewport(Vec2 screen);
    static Vec2 viewportToScreen(Vec2 viewport);
};

}  // namespace nf
