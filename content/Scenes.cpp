#include "content/Scenes.h"

#include "content/RenderTestScene.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// The play field is seen through one orthographic camera; the game's own objects arrive with its systems.
void buildGameplay(nf::World& world) {
    nf::GameObject& camera = world.create("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<nf::Camera>();
}

}  // namespace

void registerScenes(nf::World& world) {
    world.registerScene("Gameplay", buildGameplay);
    world.registerScene("RenderTest", buildRenderTestScene);  // development only: a look at the renderer
}
