// A pair lives from the moment two fat tree boxes meet until they part. Each step only proxies that
// were re-inserted look for new pairs, and only pairs with a side that changed are tested again.
#include "engine/physics/TriggerWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace nf::physics {
namespace {

// A move longer than this is a jump (a wrap, a reused pool object), not motion worth predicting:
// the tree would otherwise stretch the box over everything in between.
constexpr float kLongestPredictedMove = 1.0f;

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

void warnLayer(std::string_view operation, int layer, std::string_view outcome = "nothing changed") {
    Log::warn("trigger layer " + std::to_string(layer) + " is outside 0..31 in " + std::string(operation) + "; " +
              std::string(outcome));
}

std::uint32_t slotIn(const b2DynamicTree& tree, std::int32_t treeId) {
    return std::uint32_t(reinterpret_cast<std::uintptr_t>(tree.GetUserData(treeId)));
}

// Adapts a lambda to the callback shape b2DynamicTree::Query expects.
template <class Visit>
struct Visitor {
    const b2DynamicTree& tree;
    Visit visit;
    bool QueryCallback(std::int32_t treeId) { return visit(slotIn(tree, treeId)); }
};

}  // namespace

struct TriggerWorld::PairFinder {
    TriggerWorld& world;
    std::uint32_t slot;
    bool QueryCallback(std::int32_t treeId) {
        std::uint32_t other = slotIn(world.tree_, treeId);
        if (other != slot) world.pairWith(slot, other);
        return true;
    }
};

TriggerWorld::TriggerWorld() { std::fill(std::begin(interacts_), std::end(interacts_), kAllLayers); }

ProxyId TriggerWorld::create(const ProxyDef& def) {
    std::uint32_t slot;
    if (free_.empty()) {
        slot = std::uint32_t(proxies_.size());
        proxies_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Proxy& p = proxies_[slot];
    p.alive = true;
    p.user = def.user;
    p.serial = nextSerial_++;
    p.position = {};
    p.angle = 0;
    p.scale = {1, 1};
    p.xf.SetIdentity();
    p.layer = 0;
    if (validLayer(def.layer))
        p.layer = std::uint8_t(def.layer);
    else
        warnLayer("create", def.layer, "layer 0 is used instead");
    p.enabled = def.enabled;
    applyShape(p, def.shape);
    refresh(p, {});
    return {slot, p.generation};
}

void TriggerWorld::destroy(ProxyId id) {
    Proxy* p = live(id, "destroy");
    if (!p) return;
    leaveTree(*p);
    p->alive = false;
    ++p->generation;
    free_.push_back(id.index);
}

void TriggerWorld::setPose(ProxyId id, Vec2 position, float angleDegrees, Vec2 scale) {
    Proxy* p = live(id, "setPose");
    if (!p) return;
    if (!finite(position) || !finite(scale) || !std::isfinite(angleDegrees)) {
        Log::warn("trigger pose is not finite; the previous pose is kept");
        return;
    }
    if (position == p->position && angleDegrees == p->angle && scale == p->scale) return;
    Vec2 moved = position - p->position;
    p->position = position;
    p->angle = angleDegrees;
    p->xf.Set(toB2(position), angleDegrees * kRadiansPerDegree);
    if (scale != p->scale) {
        p->scale = scale;
        p->shape.rescale(scale);
    }
    refresh(*p, moved);
}

void TriggerWorld::setShape(ProxyId id, const ShapeDef& shape) {
    Proxy* p = live(id, "setShape");
    if (!p) return;
    applyShape(*p, shape);
    refresh(*p, {});
}

void TriggerWorld::setEnabled(ProxyId id, bool enabled) {
    Proxy* p = live(id, "setEnabled");
    if (!p || p->enabled == enabled) return;
    p->enabled = enabled;
    refresh(*p, {});
}

void TriggerWorld::setLayer(ProxyId id, int layer) {
    Proxy* p = live(id, "setLayer");
    if (!p) return;
    if (!validLayer(layer)) return warnLayer("setLayer", layer);
    if (p->layer == layer) return;
    p->layer = std::uint8_t(layer);
    // Pairs it may now have were never made; pairs it may no longer have end in the next step.
    if (p->tree != b2_nullNode) queue(*p);
}

void TriggerWorld::setLayersInteract(int a, int b, bool interact) {
    if (!validLayer(a) || !validLayer(b)) return warnLayer("setLayersInteract", validLayer(a) ? b : a);
    if (layersInteract(a, b) == interact) return;
    if (interact) {
        interacts_[a] |= 1u << b;
        interacts_[b] |= 1u << a;
        // Pairs between these layers were never made; every proxy looks again once.
        for (Proxy& p : proxies_)
            if (p.tree != b2_nullNode) queue(p);
    } else {
        interacts_[a] &= ~(1u << b);
        interacts_[b] &= ~(1u << a);
    }
}

bool TriggerWorld::layersInteract(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (interacts_[a] >> b) & 1u;
}

void TriggerWorld::step() {
    begun_.clear();
    begins_.clear();
    findNewPairs();
    updateContacts();
    std::sort(begun_.begin(), begun_.end(), [](const Begun& x, const Begun& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    });
    for (const Begun& b : begun_) begins_.push_back(b.users);
    ++stepIndex_;
}

void TriggerWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                 std::vector<std::uintptr_t>& out) const {
    out.clear();
    if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::warn("trigger circle query needs a finite centre and a radius of zero or more");
        return;
    }
    b2Vec2 c = toB2(center), r{radius, radius};
    b2AABB box{c - r, c + r};
    auto visit = [&](std::uint32_t slot) {
        const Proxy& p = proxies_[slot];
        if ((layerMask >> p.layer & 1u) && b2TestOverlap(p.box, box) && p.shape.overlapsCircle(p.xf, c, radius))
            out.push_back(p.user);
        return true;
    };
    Visitor<decltype(visit)> visitor{tree_, visit};
    tree_.Query(&visitor, box);
}

std::optional<std::uintptr_t> TriggerWorld::firstOverlapCircle(Vec2 center, float radius,
                                                               std::uint32_t layerMask) const {
    if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::warn("trigger circle query needs a finite centre and a radius of zero or more");
        return std::nullopt;
    }
    b2Vec2 c = toB2(center), r{radius, radius};
    b2AABB box{c - r, c + r};
    std::optional<std::uintptr_t> found;
    auto visit = [&](std::uint32_t slot) {
        const Proxy& p = proxies_[slot];
        if ((layerMask >> p.layer & 1u) && b2TestOverlap(p.box, box) && p.shape.overlapsCircle(p.xf, c, radius))
            found = p.user;
        return !found;
    };
    Visitor<decltype(visit)> visitor{tree_, visit};
    tree_.Query(&visitor, box);
    return found;
}

void TriggerWorld::overlapPoint(Vec2 point, std::uint32_t layerMask, std::vector<std::uintptr_t>& out) const {
    out.clear();
    if (!finite(point)) {
        Log::warn("trigger point query needs a finite point");
        return;
    }
    b2Vec2 at = toB2(point);
    auto visit = [&](std::uint32_t slot) {
        const Proxy& p = proxies_[slot];
        if ((layerMask >> p.layer & 1u) && p.shape.contains(p.xf, at)) out.push_back(p.user);
        return true;
    };
    Visitor<decltype(visit)> visitor{tree_, visit};
    tree_.Query(&visitor, b2AABB{at, at});
}

std::optional<RayHit> TriggerWorld::rayCast(Vec2 origin, Vec2 direction, float maxDistance,
                                            std::uint32_t layerMask) const {
    Vec2 unit = direction.normalized();
    if (!finite(origin) || !finite(direction) || unit == Vec2{} || !(maxDistance > 0) || !std::isfinite(maxDistance)) {
        Log::warn("trigger ray needs a finite origin, a direction and a distance above zero");
        return std::nullopt;
    }
    struct Closest {
        const TriggerWorld& world;
        std::uint32_t mask;
        const Proxy* proxy = nullptr;
        b2RayCastOutput hit{};
        float RayCastCallback(const b2RayCastInput& input, std::int32_t treeId) {
            const Proxy& p = world.proxies_[slotIn(world.tree_, treeId)];
            b2RayCastOutput out;
            if (!(mask >> p.layer & 1u) || !p.shape.rayCast(p.xf, input, out)) return -1;
            // Equal distances go to the earlier-created proxy, whatever order the tree visits them in.
            if (proxy && (out.fraction > hit.fraction || (out.fraction == hit.fraction && p.serial > proxy->serial)))
                return input.maxFraction;
            proxy = &p;
            hit = out;
            return out.fraction;
        }
    };
    b2RayCastInput input{toB2(origin), toB2(origin + unit * maxDistance), 1};
    Closest closest{*this, layerMask};
    tree_.RayCast(&closest, input);
    if (!closest.proxy) return std::nullopt;
    float distance = closest.hit.fraction * maxDistance;
    return RayHit{closest.proxy->user, origin + unit * distance, fromB2(closest.hit.normal), distance,
                  closest.hit.fraction};
}

std::optional<Bounds> TriggerWorld::bounds(ProxyId id) const {
    const Proxy* p = live(id, "bounds");
    if (!p || p->shape.empty()) return std::nullopt;
    return Bounds{fromB2(p->box.lowerBound), fromB2(p->box.upperBound)};
}

TriggerWorld::Proxy* TriggerWorld::live(ProxyId id, std::string_view operation) {
    return const_cast<Proxy*>(std::as_const(*this).live(id, operation));
}

const TriggerWorld::Proxy* TriggerWorld::live(ProxyId id, std::string_view operation) const {
    if (id.index < proxies_.size()) {
        const Proxy& p = proxies_[id.index];
        if (p.alive && p.generation == id.generation) return &p;
    }
    Log::warn("trigger proxy is destroyed or was never made, ignored in " + std::string(operation));
    return nullptr;
}

void TriggerWorld::applyShape(Proxy& p, const ShapeDef& shape) {
    std::string_view problem = p.shape.assign(shape, p.scale);
    if (!problem.empty())
        Log::warn("trigger shape refused (" + std::string(problem) + "); the proxy overlaps nothing until it gets a usable one");
}

void TriggerWorld::refresh(Proxy& p, Vec2 moved) {
    p.changedAt = stepIndex_;
    if (p.shape.empty() || !p.enabled) {
        if (!p.shape.empty()) p.box = p.shape.bounds(p.xf);
        leaveTree(p);
        return;
    }
    p.box = p.shape.bounds(p.xf);
    if (p.tree == b2_nullNode) return enterTree(p);
    if (tree_.GetFatAABB(p.tree).Contains(p.box)) return;
    // Checked here rather than left to MoveProxy, which also re-inserts a box it finds too long and
    // so would re-insert a steadily moving bullet every other frame.
    b2Vec2 ahead = moved.lengthSquared() <= kLongestPredictedMove * kLongestPredictedMove ? toB2(moved) : b2Vec2_zero;
    tree_.MoveProxy(p.tree, p.box, ahead);
    queue(p);
}

void TriggerWorld::enterTree(Proxy& p) {
    std::uint32_t slot = std::uint32_t(&p - proxies_.data());
    p.tree = tree_.CreateProxy(p.box, reinterpret_cast<void*>(std::uintptr_t(slot)));
    p.stamp = nextStamp_++;
    if (nextStamp_ == 0) nextStamp_ = 1;
    queue(p);
}

void TriggerWorld::leaveTree(Proxy& p) {
    if (p.tree == b2_nullNode) return;
    tree_.DestroyProxy(p.tree);
    p.tree = b2_nullNode;
    p.stamp = 0;
}

void TriggerWorld::queue(Proxy& p) {
    if (p.queued) return;
    p.queued = true;
    queue_.push_back(std::uint32_t(&p - proxies_.data()));
}

void TriggerWorld::findNewPairs() {
    for (std::uint32_t slot : queue_) {
        const Proxy& p = proxies_[slot];
        if (p.tree == b2_nullNode) continue;
        PairFinder finder{*this, slot};
        tree_.Query(&finder, tree_.GetFatAABB(p.tree));
    }
    for (std::uint32_t slot : queue_) proxies_[slot].queued = false;
    queue_.clear();
}

void TriggerWorld::pairWith(std::uint32_t self, std::uint32_t other) {
    const Proxy& a = proxies_[self];
    const Proxy& b = proxies_[other];
    if (b.queued && other < self) return;  // b looks for its own pairs and finds this one
    if (!(interacts_[a.layer] >> b.layer & 1u)) return;
    std::uint64_t key = PairMap::key(a.stamp, b.stamp);
    if (pairs_.find(key)) return;
    bool aFirst = a.serial < b.serial;
    contacts_.push_back(aFirst ? Contact{self, other, a.stamp, b.stamp, false, true}
                               : Contact{other, self, b.stamp, a.stamp, false, true});
    pairs_.insert(key, std::uint32_t(contacts_.size() - 1));
}

void TriggerWorld::updateContacts() {
    for (std::size_t i = 0; i < contacts_.size();) {
        Contact& c = contacts_[i];
        const Proxy& a = proxies_[c.a];
        const Proxy& b = proxies_[c.b];
        // A side that left the tree or was replaced has a new stamp; ended pairs go here, lazily.
        bool paired = a.stamp == c.stampA && b.stamp == c.stampB && (interacts_[a.layer] >> b.layer & 1u) &&
                      b2TestOverlap(tree_.GetFatAABB(a.tree), tree_.GetFatAABB(b.tree));
        if (!paired) {
            dropContact(i);
            continue;
        }
        if (c.fresh || a.changedAt == stepIndex_ || b.changedAt == stepIndex_) {
            bool touching = b2TestOverlap(a.box, b.box) && a.shape.overlaps(a.xf, b.shape, b.xf);
            if (touching && !c.touching) begun_.push_back({a.serial, b.serial, {a.user, b.user}});
            c.touching = touching;
            c.fresh = false;
        }
        ++i;
    }
}

void TriggerWorld::dropContact(std::size_t i) {
    pairs_.erase(PairMap::key(contacts_[i].stampA, contacts_[i].stampB));
    if (i + 1 != contacts_.size()) {
        contacts_[i] = contacts_.back();
        pairs_.assign(PairMap::key(contacts_[i].stampA, contacts_[i].stampB), std::uint32_t(i));
    }
    contacts_.pop_back();
}

}  // namespace nf::physics
