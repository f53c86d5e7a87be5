#include "content/GameplayScene.h"

#include <string>
#include <utility>

#include "content/AdsContent.h"
#include "content/MergeBoardContent.h"
#include "content/PlayField.h"
#include "content/PlayerContent.h"
#include "content/SceneBasics.h"
#include "content/ScreenContent.h"
#include "content/ServicesContent.h"
#include "content/Templates.h"
#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
#include "player/PlayerController.h"
#include "screens/UIManager.h"

namespace {

// Number rows, low to high: most balls take one to four hits, one in twenty-five is a tough one. The wave
// fills a row of seven as fast as the falling makes room, so the average must stay near three for a few
// weapons to keep up; the ramp then makes it harder with the score.
const std::vector<BallNumberConfig> numberRows = {
    {0.30f, 0.60f, 1, 3},
    {0.60f, 0.85f, 2, 5},
    {0.85f, 0.97f, 4, 9},
    {0.97f, 1.00f, 8, 16},
};

// A game started by a restart skips the menu and its board, so it starts with the weapons of the game before;
// the very first game, or one whose weapons are gone, starts with the pellet.
std::vector<const nf::GameObject*> weaponsToStartWith() {
    std::vector<const nf::GameObject*> weapons;
    for (const nf::ObjectHandle& weapon : GameManager::lastGameWeapons())
        if (const nf::GameObject* w = weapon.get()) weapons.push_back(w);
    if (weapons.empty()) weapons.push_back(gameTemplate("Prefabs/Bullet/Pellet"));
    return weapons;
}

void gameManager(nf::World& world) {
    nf::GameObject& o = world.create("GameManager");
    o.setActive(false);  // configured before its creation hook runs
    auto& g = o.addComponent<GameManager>();
    g.ballNumberConfig = numberRows;
    g.ballColors.assign(PlayField::ballColors.begin(), PlayField::ballColors.end());
    // About six balls a second are destroyed in a busy game; with 0.9 of them eligible, 0.03 drops a boost-up
    // every six seconds or so: often enough to plan with, rare enough to treasure.
    g.boostUpFrequency = 0.03f;
    // The most of each that ten-minute autoplay games held at once, with an empty board and with a full one
    // (12 weapons, up to three guns), and a quarter more: built with the scene, so that play builds nothing.
    g.ballsAtOnce = 80;
    g.bulletsPerWeaponAtOnce = 30;
    g.hitEffectsAtOnce = 240;
    g.ballEffectsAtOnce = 80;
    g.coinsAtOnce = 24;
    g.hiddenGunsItemsAtOnce = 24;
    g.boostUpItemsAtOnce = 6;
    g.ballPrefab = gameTemplate("Prefabs/Ball");
    g.SetBulletPrefabs(weaponsToStartWith());
    g.bulletExplodePrefab = gameTemplate("Prefabs/BulletExplode");
    g.ballExplodeParticlePrefab = gameTemplate("Prefabs/BallExplode");
    g.coinPrefab = gameTemplate("Prefabs/Coin");
    g.hiddenGunsItemPrefab = gameTemplate("Prefabs/HiddenGunsItem");
    g.missileItemPrefab = gameTemplate("Prefabs/MissileItem");
    g.bombItemPrefab = gameTemplate("Prefabs/BombItem");
    g.laserItemPrefab = gameTemplate("Prefabs/LaserItem");
    g.missilePrefab = gameTemplate("Prefabs/Missile");
    g.bombPrefab = gameTemplate("Prefabs/Bomb");
    g.laserPrefab = gameTemplate("Prefabs/Laser");
    o.setActive(true);
}

// The scene checks what it built: a missing template or controller is our own mistake, reported once.
void checkBuilt(nf::World& world) {
    const GameManager* g = required(world.findFirst<GameManager>(), "Gameplay has no GameManager");
    if (g) {
        const std::pair<const nf::GameObject*, const char*> templates[] = {
            {g->ballPrefab, "Prefabs/Ball"},
            {g->bulletExplodePrefab, "Prefabs/BulletExplode"},
            {g->ballExplodeParticlePrefab, "Prefabs/BallExplode"},
            {g->coinPrefab, "Prefabs/Coin"},
            {g->hiddenGunsItemPrefab, "Prefabs/HiddenGunsItem"},
            {g->missileItemPrefab, "Prefabs/MissileItem"},
            {g->bombItemPrefab, "Prefabs/BombItem"},
            {g->laserItemPrefab, "Prefabs/LaserItem"},
            {g->missilePrefab, "Prefabs/Missile"},
            {g->bombPrefab, "Prefabs/Bomb"},
            {g->laserPrefab, "Prefabs/Laser"},
        };
        for (const auto& [made, path] : templates) required(made, std::string("the GameManager's template ") + path);
        for (const nf::GameObject* weapon : g->BulletPrefabs()) required(weapon, "a missing weapon in the GameManager's list");
    }
    required(world.findFirst<PlayerController>(), "Gameplay has no PlayerController");
    required(world.findFirst<UIManager>(), "Gameplay has no UIManager");
    required(world.findFirst<GameController>(), "Gameplay has no merge board");
}

// Bullets never meet bullets, and balls resting against balls are no news either.
void layers() {
    nf::Physics& physics = nf::Physics::current();
    int bullet = nf::Layers::index("Bullet"), overlap = nf::Layers::index("Overlap");
    physics.setLayersInteract(bullet, bullet, false);
    physics.setLayersInteract(overlap, overlap, false);
}

}  // namespace

void buildGameplayScene(nf::World& world) {
    buildTemplates();
    layers();
    buildCamera(world, PlayField::cameraSize);
    buildLastingServices(world);
    buildPlayer(world);
    gameManager(world);
    buildMergeBoard(world);
    buildMainScreen(world);  // after the board: it takes the board's draw button
    buildAds(world);
    checkBuilt(world);
}
