#include "content/Scenes.h"

#include "content/GameplayScene.h"
#include "engine/World.h"

void registerScenes(nf::World& world) {
    world.registerScene("Gameplay", buildGameplayScene);
}
