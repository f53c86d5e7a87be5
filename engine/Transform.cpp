/*
 * Composes local position, rotation and scale through the chain of parents. World values are
 * worked out on each call and not stored, so moving a parent needs no update of its children. The
 * world setters go the other way, turning a world value into a local one through the parent's
 * inverse.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace nf {

namespace {
Vec2 scaleBy(Vec2 v, Vec2 s) { return {v.x * s.x, v.y * s.y}; }
// A zero scale cannot be undone, so that axis gives 0 instead of a division by zero.
Vec2 unscale(Vec2 v, Vec2 s) { return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0}; }
}  // namespace

Vec2 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

Vec2 Transform::lossyScale() const { return parent_ ? scaleBy(parent_->lossyScale(), localScale_) : localScale_; }

Vec2 Transform::transformPoint(Vec2 local) const {
    // Scale first, then rotation, then the offset; inverseTransformPoint undoes these steps in
    // reverse, starting from the outermost parent.
    Vec2 inParent = localPosition_ + scaleBy(local, localScale_).rotated(localRotation_);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Vec2 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    return unscale((inParent - localPosition_).rotated(-localRotation_), localScale_);
}

void Transform::setPosition(Vec2 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

void Transform::setRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec2 Transform::up() const { return Vec2{0, 1}.rotated(rotation()); }

void Transform::setParent(Transform* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Walks from the new parent up to the root, which also catches an object made its own parent.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking, because all three are computed through parent_.
    Vec2 worldPosition = position();
    float worldRotation = rotation();
    Vec2 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
        localScale_ = parent_ ? unscale(worldScale, parent_->lossyScale()) : worldScale;
    }
    // Told last, once both child lists and the local values are final.
    owner_.parentChanged();
}

// An empty path gives this transform itself, a missing name nullptr. Among siblings of the same
// name the first one wins.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        auto cut = path.find('/');
        std::string_view name = path.substr(0, cut);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        at = next;
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace nf
