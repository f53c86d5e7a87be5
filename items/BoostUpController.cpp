#include "items/BoostUpController.h"

#include <cmath>

#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "items/ItemGame.h"
#include "services/DataController.h"

namespace {

// Up first, then the sides, then the diagonals; never straight down, where the cannon is.
constexpr nf::Vec2 bombDirections[] = {{0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
constexpr float bombSpinDegreesPerSecond = 150;
// Gone once a tenth of the screen height above the top edge.
constexpr float leaveViewportY = 1.1f;

float speedOf(BoostUpType type) {
    const ItemGame* game = requiredInstance(Published<ItemGame>::get());
    return game ? game->BoostUpSpeed(type) : 0;
}

}  // namespace

void BoostUpController::MoveUp() {
    startRoutine(Moving());
    if (boostUpType != BoostUpType::BOMB) return;
    if (listDirection.empty()) listDirection.assign(std::begin(bombDirections), std::end(bombDirections));
    startRoutine(Fire());
    startRoutine(Rotate());
}

nf::Routine BoostUpController::Moving() {
    const float speed = speedOf(boostUpType);
    for (bool first = true;; first = false) {
        if (!first) {
            const ItemGame* game = requiredInstance(Published<ItemGame>::get());
            const nf::Camera* camera = nf::Camera::main();
            if ((game && game->IsReviving()) ||
                (camera && camera->worldToViewport(transform().position()).y >= leaveViewportY)) {
                gameObject().setActive(false);
                co_return;
            }
        }
        if (!gameObject().activeSelf()) co_return;
        transform().translate({0, speed * nf::Time::deltaTime()});
        co_await nf::nextFrame();
    }
}

// Bullet type 0 is the first weapon on the merge board: the bomb sprays what the cannon fires first.
nf::Routine BoostUpController::Fire() {
    while (gameObject().activeSelf()) {
        if (ItemGame* game = requiredInstance(Published<ItemGame>::get()))
            for (nf::Vec2 direction : listDirection) game->FireBullet(0, transform().position(), direction);
        co_await nf::seconds(DataController::GetShootingWaitTime());
    }
}

// Only for the look: the shots keep their fixed world directions.
nf::Routine BoostUpController::Rotate() {
    while (gameObject().activeSelf()) {
        const float turned = transform().localRotation() + bombSpinDegreesPerSecond * nf::Time::deltaTime();
        transform().setLocalRotation(std::fmod(turned, 360.0f));
        co_await nf::nextFrame();
    }
}
