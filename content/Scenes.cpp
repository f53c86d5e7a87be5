/*
 * Binds each scene name to the function that builds it, so scenes can be requested by name.
 */
#include "content/Scenes.h"

#include "content/CharacterScene.h"
#include "content/GameplayScene.h"
#include "content/UpgradeScene.h"
#include "engine/World.h"

void registerScenes(nf::World& world) {
    world.registerScene("Gameplay", buildGameplayScene);
    world.registerScene("Upgrade", buildUpgradeScene);
    world.registerScene("Character", buildCharacterScene);
}
