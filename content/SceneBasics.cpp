/*
 * Creates the tagged main camera and a backdrop sized from the same half height.
 */
#include "content/SceneBasics.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

void buildCamera(nf::World& world, float halfHeight) {
    nf::GameObject& o = world.create("Main Camera");
    o.setTag("MainCamera");
    o.addComponent<nf::Camera>().orthographicSize = halfHeight;
    nf::GameObject& backdrop = world.create("Backdrop");
    auto& s = backdrop.addComponent<nf::SpriteRenderer>();
    s.setArt("sprites/background.svg");
    // Width follows from a 9:16 upright screen: a half height of 10 gives 11.25 by 20.
    s.setSize({halfHeight * 2 * 9 / 16, halfHeight * 2});
    s.sortingOrder = -100;
}
