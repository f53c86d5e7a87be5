// Position, rotation (degrees about z) and scale of a scene object, relative to its parent.
#pragma once
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace nf {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec2 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec2 localScale() const { return localScale_; }
    void setLocalPosition(Vec2 p) { localPosition_ = p; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    void setLocalScale(Vec2 s) { localScale_ = s; }

    // World-space values, composed through the parents.
    Vec2 position() const;
    float rotation() const;
    Vec2 lossyScale() const;
    void setPosition(Vec2 world);
    void setRotation(float worldDegrees);
    void translate(Vec2 worldDelta) { setPosition(position() + worldDelta); }

    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    // The local y axis in world space: where the object "points".
    Vec2 up() const;

    Transform* parent() const { return parent_; }
    // Keeps the world position when asked, as a player dragging things around expects.
    void setParent(Transform* parent, bool keepWorldPosition = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_[i]; }
    // Finds a descendant by a "a/b/c" path of names.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;

    GameObject& gameObject() const { return owner_; }

private:
    friend class GameObject;
    friend class World;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPosition_;
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
};

}  // namespace nf
