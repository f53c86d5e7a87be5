/*
 * Carries a pick-up from launch to the moment its object is free for reuse. MoveDown starts the
 * Falling routine, which lowers the item frame by frame until something ends the fall. A touch by
 * the player grants the effect and switches the object off, except that a coin first sets
 * stopFalling and hands its movement over to the flight routine.
 */
#include "items/ItemController.h"

#include <algorithm>
#include <cmath>

#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/MathUtil.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "items/ItemGame.h"
#include "items/ItemsManager.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::SoundManager;

void ItemController::MoveDown() {
    // A reused coin still carries the flag from its last collection; left set, it would end the
    // new fall at once and ignore touches.
    stopFalling = false;
    if (!spRender) spRender = getComponent<nf::SpriteRenderer>();
    startRoutine(Falling());
}

nf::Routine ItemController::Falling() {
    for (bool first = true;; first = false) {
        // The first pass skips the removal checks, so a launched item takes one step before they
        // apply.
        if (!first) {
            const ItemGame* game = requiredInstance(Published<ItemGame>::get());
            if (game && game->IsReviving()) {
                gameObject().setActive(false);
                co_return;
            }
            float h = spRender ? spRender->bounds().height : 0;
            const std::optional<float> bottom = game ? game->BottomLine() : std::nullopt;
            // Removal waits for a full sprite height below the line: with height 1 and the line at
            // -4, the item goes once y is under -5.
            if (bottom && transform().position().y + h < *bottom) {
                gameObject().setActive(false);
                co_return;
            }
        }
        if (!gameObject().activeSelf() || stopFalling) co_return;
        transform().translate({0, -fallingSpeed * nf::Time::deltaTime()});
        co_await nf::nextFrame();
    }
}

void ItemController::onTriggerEnter(nf::Collider& other) {
    if (stopFalling || !other.gameObject().compareTag("Player")) return;
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->item, true, 1);
    ItemsManager* items = requiredInstance(ItemsManager::Instance);
    switch (itemType) {
        case ItemType::COIN:
            stopFalling = true;
            if (CoinManager* coins = requiredInstance(CoinManager::Instance)) coins->AddCoins(1);
            startRoutine(FlyToCoinCounter());
            return;
        case ItemType::HIDDEN_GUNS: break;  // the cannon hears the same touch and takes the extra guns
        case ItemType::MISSILE:
            if (items) items->AddMissile(1);
            break;
        case ItemType::BOMB:
            if (items) items->AddBomb(1);
            break;
        case ItemType::LASER:
            if (items) items->AddLaser(1);
            break;
    }
    gameObject().setActive(false);
}

nf::Vec2 ItemController::CoinTarget() {
    if (const CoinCounter* counter = requiredInstance(Published<CoinCounter>::get()))
        return counter->GetCoinImgWorldPos();
    nf::Camera* camera = nf::Camera::main();
    return camera ? camera->viewportToWorld({0, 1}) : nf::Vec2{};
}

// The coin stays active, and so out of its pool, until it has arrived.
nf::Routine ItemController::FlyToCoinCounter() {
    const nf::Vec2 end = CoinTarget();
    const nf::Vec2 start = transform().position();
    // Kept before the first Spin, which overwrites the scale.
    unspunScale = transform().localScale();
    float t = 0;
    while (t < coinFlightSeconds) {
        t += nf::Time::deltaTime();
        // The clamp lands the coin exactly on the target when the last frame overshoots, as with t
        // at 1.02.
        transform().setPosition(start + (end - start) * std::clamp(t / coinFlightSeconds, 0.0f, 1.0f));
        Spin(spinDegrees + coinSpinDegreesPerSecond * nf::Time::deltaTime());
        co_await nf::nextFrame();
    }
    gameObject().setActive(false);
}

void ItemController::Spin(float degrees) {
    spinDegrees = std::fmod(degrees, 360.0f);
    const float radians = nf::toRadians(spinDegrees);
    // Worked from the kept scale, so narrowing never accumulates: half width at 60 degrees,
    // mirrored at 180.
    transform().setLocalScale({unspunScale.x * std::cos(radians), unspunScale.y});
}

// However the flight ends, the coin goes back to its pool facing the player.
void ItemController::onDisable() {
    // An item that never spun is skipped, since unspunScale would still be its default and not the
    // item's own scale.
    if (spinDegrees != 0) Spin(0);
}
