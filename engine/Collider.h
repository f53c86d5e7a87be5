// Trigger colliders: circle, box and polygon shapes on the object's layer. They take part while the
// component is enabled and the object active; every start of an overlap reaches both objects' components.
#pragma once
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/physics/TriggerWorld.h"

namespace nf {

class Collider : public Component {
public:
    // The world box of the shape; empty while the collider has never been enabled.
    std::optional<physics::Bounds> bounds() const;
    // Call after changing the shape fields of a live collider.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void placedAsNew() override;

protected:
    virtual physics::ShapeDef shape() const = 0;

private:
    friend class Physics;
    physics::ProxyId proxy_;
    int syncedLayer_ = -1;
    std::int32_t activeIndex_ = -1;  // place in the physics module's list of colliders to sync
};

template <class T>
class ColliderOf : public Collider {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
    TypeId type() const override { return typeId<T>(); }
};

class CircleCollider : public ColliderOf<CircleCollider> {
public:
    Vec2 offset;
    float radius = 0.5f;

protected:
    physics::ShapeDef shape() const override;
};

class BoxCollider : public ColliderOf<BoxCollider> {
public:
    Vec2 offset;
    Vec2 size{1, 1};

protected:
    physics::ShapeDef shape() const override;
};

// The outline may be concave; it is split into convex pieces.
class PolygonCollider : public ColliderOf<PolygonCollider> {
public:
    Vec2 offset;
    std::vector<Vec2> points;

protected:
    physics::ShapeDef shape() const override;
};

}  // namespace nf
