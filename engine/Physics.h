// The physics module of the runtime: keeps the trigger world in step with the colliders of the scene,
// delivers trigger contacts after each step, and answers the game's queries in terms of colliders.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Vec2.h"
#include "engine/physics/TriggerWorld.h"

namespace nf {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

class Physics {
public:
    static Physics& current();
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Syncs moved colliders, finds new overlaps and calls onTriggerEnter on every component of both objects.
    void step();

    Collider* overlapCircle(Vec2 center, float radius, std::uint32_t layerMask = physics::kAllLayers) const;
    void overlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out) const;
    Collider* overlapPoint(Vec2 point, std::uint32_t layerMask = physics::kAllLayers) const;
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                      std::uint32_t layerMask = physics::kAllLayers) const;
    void setLayersInteract(int a, int b, bool interact) { triggers_.setLayersInteract(a, b, interact); }

    physics::TriggerWorld& triggers() { return triggers_; }

private:
    friend class Collider;
    void join(Collider& c);
    void leave(Collider& c);
    void sync(Collider& c);
    void deliver(Collider& receiver, Collider& other);

    physics::TriggerWorld triggers_;
    std::vector<Collider*> active_;
    mutable std::vector<std::uintptr_t> found_;
};

}  // namespace nf
