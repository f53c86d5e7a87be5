/*
 * Flies one pooled bullet and ends its flight by deactivating it, either outside the screen's
 * margin or on a ball that was visible when the frame's contacts began. The bullet only plays its
 * own sound and effect; the ball counts the hit in its own trigger handler.
 */
#include "gameplay/BulletController.h"

#include <algorithm>

#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "gameplay/BallController.h"
#include "gameplay/GameManager.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::SoundManager;

void BulletController::MoveBullet() { startRoutine(Moving()); }

nf::Routine BulletController::Moving() {
    for (;;) {
        nf::Vec2 at = transform().position();
        if (nf::Camera* camera = nf::Camera::main()) {
            nf::Vec2 v = camera->worldToViewport(at);
            // The margin is a tenth of the viewport past each edge. Without a main camera this
            // test is skipped and the bullet flies on.
            if (v.y < -0.1f || v.y > 1.1f || v.x > 1.1f || v.x < -0.1f) {
                gameObject().setActive(false);
                co_return;
            }
        }
        if (!gameObject().activeSelf()) co_return;
        transform().setPosition(at + movingDirection * (movingSpeed * nf::Time::deltaTime()));
        co_await nf::nextFrame();
    }
}

void BulletController::onTriggerEnter(nf::Collider& other) {
    if (!other.gameObject().compareTag("Ball")) return;
    auto* ball = other.gameObject().getComponent<BallController>();
    if (!ball || !ball->WasVisibleWhenContactsBegan()) return;
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->bulletExplore);
    nf::Vec2 at = transform().position();
    nf::Vec2 hitPoint = at;
    // The nearest point of the ball's box: a bullet at (0, -1) against a box from (-0.5, 0) to
    // (0.5, 1) gives (0, 0).
    if (auto box = other.bounds()) hitPoint = {std::clamp(at.x, box->min.x, box->max.x), std::clamp(at.y, box->min.y, box->max.y)};
    nf::Vec2 toBall = other.transform().position() - at;
    // Coinciding centres have no direction; PlayBulletExplore takes the zero vector as no
    // rotation.
    nf::Vec2 look = toBall.length() <= 0.00001f ? nf::Vec2{} : toBall.normalized();
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->PlayBulletExplore(hitPoint, look);
    gameObject().setActive(false);
}
