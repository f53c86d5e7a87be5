/*
 * Colliders and the trigger world are tied by a proxy handle kept in the collider and by the
 * collider's address kept as the proxy's user value, so results come back as colliders through a
 * cast. Enabling puts a collider in the active list, disabling takes it out but keeps its proxy
 * switched off, and destroying gives the proxy up. A step copies the active colliders' poses into
 * the world, steps it, then delivers the new contacts. Queries do not sync first: they answer from
 * the poses last copied by a step or a join.
 */
#include "engine/Physics.h"

#include "engine/Collider.h"
#include "engine/CurrentInstance.h"
#include "engine/GameObject.h"
#include "engine/HookFailure.h"

namespace nf {

namespace {
Collider* colliderOf(std::uintptr_t user) { return reinterpret_cast<Collider*>(user); }
}  // namespace

Physics& Physics::current() { return CurrentInstance<Physics>::get(); }
Physics::Physics() {
    CurrentInstance<Physics>::set(*this);
    active_.reserve(256);
}
Physics::~Physics() {
    CurrentInstance<Physics>::clear(*this);
}

// The pose goes over on every call, the layer only when it differs from the one last sent.
void Physics::sync(Collider& c) {
    const Transform& t = c.transform();
    triggers_.setPose(c.proxy_, t.position(), t.rotation(), t.lossyScale());
    if (int layer = c.gameObject().layer(); layer != c.syncedLayer_) {
        triggers_.setLayer(c.proxy_, layer);
        c.syncedLayer_ = layer;
    }
}

// The collider must not be in the list yet: a second join would list it twice, with only the later
// place known to it.
void Physics::join(Collider& c) {
    if (c.proxy_.isNull()) {
        physics::ProxyDef def;
        def.shape = c.shape();
        def.layer = c.gameObject().layer();
        def.user = reinterpret_cast<std::uintptr_t>(&c);
        c.proxy_ = triggers_.create(def);
        c.syncedLayer_ = def.layer;
    } else {
        triggers_.setEnabled(c.proxy_, true);
    }
    // Needed on both paths: while a collider is out of the list no step copies its pose or layer.
    sync(c);
    c.activeIndex_ = std::int32_t(active_.size());
    active_.push_back(&c);
}

// Removal in constant time by moving the last entry into the gap: from A, B, C, D, taking out B
// leaves A, D, C, with D now at index 1. The list's order therefore means nothing.
void Physics::leave(Collider& c) {
    if (c.activeIndex_ < 0) return;
    Collider* last = active_.back();
    active_[c.activeIndex_] = last;
    last->activeIndex_ = c.activeIndex_;
    active_.pop_back();
    // After the swap, since a collider that is itself last has just had its old index written
    // back.
    c.activeIndex_ = -1;
    triggers_.setEnabled(c.proxy_, false);
}

void Physics::step() {
    for (Collider* c : active_) sync(*c);
    triggers_.step();
    // Handlers may deactivate either side; a side hears the contact only while its object is still live.
    // Colliders destroyed meanwhile are still in memory until the end of the frame, so the pointers hold.
    for (const auto& begin : triggers_.begins()) {
        Collider& a = *colliderOf(begin.userA);
        Collider& b = *colliderOf(begin.userB);
        deliver(a, b);
        deliver(b, a);
    }
}

// Size and activity are read again before each component, because the handler just run may have
// changed either.
void Physics::deliver(Collider& receiver, Collider& other) {
    GameObject& o = receiver.gameObject();
    const auto& components = o.components();
    for (std::size_t i = 0; i < components.size() && o.activeInHierarchy(); ++i) {
        Component& c = *components[i];
        runLoggingFailure("onTriggerEnter", o, [&] { c.onTriggerEnter(other); });
    }
}

Collider* Physics::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const {
    auto hit = triggers_.firstOverlapCircle(center, radius, layerMask);
    return hit ? colliderOf(*hit) : nullptr;
}

void Physics::overlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out) const {
    triggers_.overlapCircle(center, radius, layerMask, found_);
    out.clear();
    for (auto u : found_) out.push_back(colliderOf(u));
}

Collider* Physics::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    triggers_.overlapPoint(point, layerMask, found_);
    return found_.empty() ? nullptr : colliderOf(found_.front());
}

std::optional<RaycastHit> Physics::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                           std::uint32_t layerMask) const {
    auto hit = triggers_.rayCast(origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    return RaycastHit{colliderOf(hit->user), hit->point, hit->normal, hit->distance};
}

// ---- the collider components ----------------------------------------------------------------------

void Collider::onEnable() { Physics::current().join(*this); }
void Collider::onDisable() { Physics::current().leave(*this); }
// Leaving comes first, as it still needs the proxy to switch it off. The cleared handle then makes
// later shape changes and bounds queries do nothing.
void Collider::onDestroy() {
    Physics& p = Physics::current();
    p.leave(*this);
    if (!proxy_.isNull()) p.triggers_.destroy(proxy_);
    proxy_ = {};
}

// Contacts come in the order the colliders were made in; one built ahead counts as made now.
void Collider::placedAsNew() {
    if (!proxy_.isNull()) Physics::current().triggers_.renumber(proxy_);
}

std::optional<physics::Bounds> Collider::bounds() const {
    if (proxy_.isNull()) return std::nullopt;
    return Physics::current().triggers_.bounds(proxy_);
}

// Without a proxy nothing is lost: join reads the shape when it makes one.
void Collider::shapeChanged() {
    if (!proxy_.isNull()) Physics::current().triggers_.setShape(proxy_, shape());
}

physics::ShapeDef CircleCollider::shape() const {
    physics::ShapeDef s;
    s.kind = physics::ShapeKind::Circle;
    s.offset = offset;
    s.radius = radius;
    return s;
}

physics::ShapeDef BoxCollider::shape() const {
    physics::ShapeDef s;
    s.kind = physics::ShapeKind::Box;
    s.offset = offset;
    s.size = size;
    return s;
}

physics::ShapeDef PolygonCollider::shape() const {
    physics::ShapeDef s;
    s.kind = physics::ShapeKind::Polygon;
    s.offset = offset;
    s.points = points;
    return s;
}

}  // namespace nf
