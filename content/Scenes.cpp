#include "content/Scenes.h"

#include "content/GameplayScene.h"
#include "content/RenderTestScene.h"
#include "content/UiTestScene.h"
#include "engine/World.h"

void registerScenes(nf::World& world) {
    world.registerScene("Gameplay", buildGameplayScene);
    world.registerScene("RenderTest", buildRenderTestScene);  // development only: a look at the renderer
    world.registerScene("UiTest", buildUiTestScene);          // development only: a look at the interface
}
