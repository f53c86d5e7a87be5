// A bullet in flight: moves in a straight line until it leaves the screen's margin or hits a visible ball.
#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"

namespace nf {
class GameObject;
}

class BulletController : public nf::Behaviour<BulletController> {
public:
    // Not normalised: its length scales the speed.
    nf::Vec2 movingDirection;
    float movingSpeed = 0;

    void MoveBullet();
    void onTriggerEnter(nf::Collider& other) override;

    // The template this bullet was cloned from: a free bullet is reused only for the same weapon.
    const nf::GameObject* madeFrom = nullptr;

private:
    nf::Routine Moving();
};
