// A pair lives from the moment two fat tree boxes meet until they part. Each step only proxies that
// were re-inserted look for new pairs, and only pairs with a side that changed are tested again.
#include "engine/physics/TriggerWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace nf::physics {
namespace {

// What live() returns for an id that is no longer valid; callers must check for it before
// indexing.
constexpr std::uint32_t kNoSlot = UINT32_MAX;

// A move longer than this is a jump (a wrap, a reused pool object), not motion to predict from:
// the tree would otherwise stretch the box over everything in between.
constexpr float kLongestPredictedMove = 1.0f;

// A moving proxy's tree box reaches this many frames of its motion ahead. Longer boxes mean fewer
// re-insertions and pair searches (the dominant cost for bullets) against more pairs to test; with
// bullets through balls the total flattens out from about 24 (bench/PhysicsBench.cpp).
constexpr float kPredictedFrames = 24;

constexpr std::size_t kPrefetchAhead = 8;

constexpr float kRadiansPerDegree = nf::kPi / 180.0f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

void warnLayer(std::string_view operation, int layer, std::string_view outcome = "nothing changed") {
    Log::warn("trigger layer " + std::to_string(layer) + " is outside 0..31 in " + std::string(operation) + "; " +
              std::string(outcome));
}

bool validCircleQuery(Vec2 center, float radius) {
    if (finite(center) && radius >= 0 && std::isfinite(radius)) return true;
    Log::warn("trigger circle query needs a finite centre and a radius of zero or more");
    return false;
}

// The tree's user data pointer holds the slot number itself, as stored by insertLeaf, and is never
// dereferenced.
std::uint32_t slotIn(const b2DynamicTree& tree, std::int32_t treeId) {
    return std::uint32_t(reinterpret_cast<std::uintptr_t>(tree.GetUserData(treeId)));
}

// Adapts a lambda taking a slot to the callback shape b2DynamicTree::Query expects.
template <class Visit>
struct Visitor {
    const b2DynamicTree& tree;
    Visit& visit;
    bool QueryCallback(std::int32_t treeId) { return visit(slotIn(tree, treeId)); }
};

// Calls visit(layer) for each layer in the mask, lowest first, until it returns false.
template <class Visit>
void eachLayer(std::uint32_t mask, Visit&& visit) {
    for (; mask; mask &= mask - 1)
        if (!visit(std::countr_zero(mask))) return;
}

}  // namespace

// Tree callback for findNewPairs. A proxy whose layer interacts with itself finds its own leaf
// too, which is skipped; returning true keeps the query going.
struct TriggerWorld::PairFinder {
    TriggerWorld& world;
    const b2DynamicTree& tree;
    std::uint32_t slot;
    bool QueryCallback(std::int32_t treeId) {
        std::uint32_t other = slotIn(tree, treeId);
        if (other != slot) world.pairWith(slot, other);
        return true;
    }
};

TriggerWorld::TriggerWorld() { std::fill(std::begin(interacts_), std::end(interacts_), kAllLayers); }

ProxyId TriggerWorld::create(const ProxyDef& def) {
    const auto [slot, generation] = proxies_.acquire();
    if (slot == hot_.size()) {
        hot_.emplace_back();
        reserveFor(hot_.size());
    }
    Proxy& p = proxies_[slot];
    Hot& h = hot_[slot];
    p.user = def.user;
    p.position = {};
    p.motion = {};
    p.angle = 0;
    p.scale = {1, 1};
    p.xf.SetIdentity();
    p.enabled = def.enabled;
    h.serial = nextSerial_++;
    h.layer = 0;
    if (validLayer(def.layer))
        h.layer = std::uint8_t(def.layer);
    else
        warnLayer("create", def.layer, "layer 0 is used instead");
    ++madeOnLayer_[h.layer];
    growTree(h.layer);
    applyShape(slot, def.shape);
    refresh(slot, {});
    return {slot, generation};
}

void TriggerWorld::destroy(ProxyId id) {
    std::uint32_t slot = live(id, "destroy");
    if (slot == kNoSlot) return;
    leaveTree(slot);
    --madeOnLayer_[hot_[slot].layer];
    proxies_.release(slot);
}

void TriggerWorld::renumber(ProxyId id) {
    std::uint32_t slot = live(id, "renumber");
    if (slot != kNoSlot) hot_[slot].serial = nextSerial_++;
}

void TriggerWorld::setPose(ProxyId id, Vec2 position, float angleDegrees, Vec2 scale) {
    std::uint32_t slot = live(id, "setPose");
    if (slot == kNoSlot) return;
    if (!finite(position) || !finite(scale) || !std::isfinite(angleDegrees)) {
        Log::warn("trigger pose is not finite; the previous pose is kept");
        return;
    }
    Proxy& p = proxies_[slot];
    // Returning before refresh leaves changedAt alone, so a proxy set to the same pose every frame
    // causes no new tests.
    if (position == p.position && angleDegrees == p.angle && scale == p.scale) return;
    Vec2 moved = position - p.position;
    // A jump says nothing about where the proxy goes next; a wrapped bullet goes on as before.
    if (moved.lengthSquared() > kLongestPredictedMove * kLongestPredictedMove)
        moved = p.motion;
    else
        p.motion = moved;
    p.position = position;
    p.xf.p = toB2(position);
    if (angleDegrees != p.angle) {
        p.angle = angleDegrees;
        p.xf.q.Set(angleDegrees * kRadiansPerDegree);
    }
    if (scale != p.scale) {
        // rescale rebuilds the geometry, so it runs only when the scale differs; position and
        // angle only touch the transform.
        p.scale = scale;
        p.shape.rescale(scale);
    }
    refresh(slot, moved);
}

void TriggerWorld::setShape(ProxyId id, const ShapeDef& shape) {
    std::uint32_t slot = live(id, "setShape");
    if (slot == kNoSlot) return;
    applyShape(slot, shape);
    // No motion is passed, so a new tree box is not stretched in any direction.
    refresh(slot, {});
}

void TriggerWorld::setEnabled(ProxyId id, bool enabled) {
    std::uint32_t slot = live(id, "setEnabled");
    if (slot == kNoSlot || proxies_[slot].enabled == enabled) return;
    proxies_[slot].enabled = enabled;
    // Disabling takes the proxy out of its tree. Enabling it again draws a new stamp, so a pair
    // that still overlaps is a new contact and begins again.
    refresh(slot, {});
}

void TriggerWorld::setLayer(ProxyId id, int layer) {
    std::uint32_t slot = live(id, "setLayer");
    if (slot == kNoSlot) return;
    if (!validLayer(layer)) return warnLayer("setLayer", layer);
    Hot& h = hot_[slot];
    if (h.layer == layer) return;
    --madeOnLayer_[h.layer];
    ++madeOnLayer_[layer];
    growTree(layer);
    if (proxies_[slot].tree == b2_nullNode) {
        h.layer = std::uint8_t(layer);
        return;
    }
    // The stamp stays, so pairs with layers that still interact carry on. Pairs it may now have
    // were never made and are looked for; pairs it may no longer have end in the next step.
    removeLeaf(slot);
    h.layer = std::uint8_t(layer);
    insertLeaf(slot);
    queue(slot);
}

void TriggerWorld::setLayersInteract(int a, int b, bool interact) {
    if (!validLayer(a) || !validLayer(b)) return warnLayer("setLayersInteract", validLayer(a) ? b : a);
    if (layersInteract(a, b) == interact) return;
    if (interact) {
        // Both directions are stored, so the table stays symmetric and either side of a pair can
        // be asked.
        interacts_[a] |= 1u << b;
        interacts_[b] |= 1u << a;
        // Pairs between these layers were never made; every proxy looks again once.
        for (std::uint32_t slot = 0; slot < proxies_.size(); ++slot)
            if (proxies_[slot].tree != b2_nullNode) queue(slot);
    } else {
        // Contacts between these layers are not searched for here: updateContacts checks the table
        // for each contact and drops them in the next step.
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
    // New pairs come first, so that a pair found in this step is also tested in it.
    findNewPairs();
    updateContacts();
    // The order of contacts_ depends on tree walks and on the swaps in dropContact. Sorting by the
    // serials of both sides reports begins in creation order instead.
    std::sort(begun_.begin(), begun_.end(), [](const Begun& x, const Begun& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    });
    for (const Begun& b : begun_) begins_.push_back(b.users);
    // Changes made between steps are marked with this new number, which is the one the next step
    // compares against.
    ++stepIndex_;
}

void TriggerWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                 std::vector<std::uintptr_t>& out) const {
    out.clear();
    if (!validCircleQuery(center, radius)) return;
    b2Vec2 c = toB2(center), r{radius, radius};
    b2AABB box{c - r, c + r};
    auto visit = [&](std::uint32_t slot) {
        const Proxy& p = proxies_[slot];
        // The tree matches by the larger fat box, so the tight box is compared first to spare the
        // costlier shape test.
        if (b2TestOverlap(hot_[slot].box, box) && p.shape.overlapsCircle(p.xf, c, radius)) out.push_back(p.user);
        return true;
    };
    // Masking with populated_ skips layers whose tree has no leaves.
    eachLayer(layerMask & populated_, [&](int layer) {
        Visitor<decltype(visit)> visitor{trees_[layer], visit};
        trees_[layer].Query(&visitor, box);
        return true;
    });
}

std::optional<std::uintptr_t> TriggerWorld::firstOverlapCircle(Vec2 center, float radius,
                                                               std::uint32_t layerMask) const {
    if (!validCircleQuery(center, radius)) return std::nullopt;
    b2Vec2 c = toB2(center), r{radius, radius};
    b2AABB box{c - r, c + r};
    std::optional<std::uintptr_t> found;
    auto visit = [&](std::uint32_t slot) {
        const Proxy& p = proxies_[slot];
        if (b2TestOverlap(hot_[slot].box, box) && p.shape.overlapsCircle(p.xf, c, radius)) found = p.user;
        // Returning false ends the query of this tree, and the layer loop stops on the same
        // condition. The result is the first proxy met, lowest layer first, not the oldest or the
        // nearest.
        return !found;
    };
    eachLayer(layerMask & populated_, [&](int layer) {
        Visitor<decltype(visit)> visitor{trees_[layer], visit};
        trees_[layer].Query(&visitor, box);
        return !found;
    });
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
        if (p.shape.contains(p.xf, at)) out.push_back(p.user);
        return true;
    };
    eachLayer(layerMask & populated_, [&](int layer) {
        Visitor<decltype(visit)> visitor{trees_[layer], visit};
        // A box without size still meets every tree box that holds the point; contains then
        // decides.
        trees_[layer].Query(&visitor, b2AABB{at, at});
        return true;
    });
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
        const b2DynamicTree* tree = nullptr;
        std::uint32_t slot = kNoSlot;
        b2RayCastOutput hit{};
        float RayCastCallback(const b2RayCastInput& input, std::int32_t treeId) {
            std::uint32_t s = slotIn(*tree, treeId);
            const Proxy& p = world.proxies_[s];
            b2RayCastOutput out;
            // To b2DynamicTree a negative value means ignore this leaf and go on with the ray as
            // it is, whereas zero would end the cast.
            if (!p.shape.rayCast(p.xf, input, out)) return -1;
            // Equal distances go to the earlier-created proxy, whatever order the trees are walked in.
            if (slot != kNoSlot && (out.fraction > hit.fraction ||
                                    (out.fraction == hit.fraction && world.hot_[s].serial > world.hot_[slot].serial)))
                return input.maxFraction;
            slot = s;
            hit = out;
            // Clips the rest of the ray to this hit, so the tree skips boxes farther away.
            return out.fraction;
        }
    };
    // Fraction 1 lies at maxDistance, so fractions convert by one multiplication: 0.25 of a ray of
    // 8 is a distance of 2.
    b2RayCastInput input{toB2(origin), toB2(origin + unit * maxDistance), 1};
    Closest closest{*this};
    eachLayer(layerMask & populated_, [&](int layer) {
        closest.tree = &trees_[layer];
        // Carries the best hit into the next layer's tree, which then need not look beyond it.
        if (closest.slot != kNoSlot) input.maxFraction = closest.hit.fraction;
        trees_[layer].RayCast(&closest, input);
        return true;
    });
    if (closest.slot == kNoSlot) return std::nullopt;
    float distance = closest.hit.fraction * maxDistance;
    return RayHit{proxies_[closest.slot].user, origin + unit * distance, fromB2(closest.hit.normal), distance,
                  closest.hit.fraction};
}

// Gives the tight box, not the fat one of the tree. refresh keeps it current for disabled proxies
// too, so only an empty shape or a dead id has none.
std::optional<Bounds> TriggerWorld::bounds(ProxyId id) const {
    std::uint32_t slot = live(id, "bounds");
    if (slot == kNoSlot || proxies_[slot].shape.empty()) return std::nullopt;
    const b2AABB& box = hot_[slot].box;
    return Bounds{fromB2(box.lowerBound), fromB2(box.upperBound)};
}

std::uint32_t TriggerWorld::live(ProxyId id, std::string_view operation) const {
    // The generation tells an old id from the slot's present owner.
    if (proxies_.live(id.index, id.generation)) return id.index;
    Log::warn("trigger proxy is destroyed or was never made, ignored in " + std::string(operation));
    return kNoSlot;
}

// Changes only the shape, at the proxy's current scale. Callers must call refresh afterwards, or
// hot_ and the tree keep the old geometry.
void TriggerWorld::applyShape(std::uint32_t slot, const ShapeDef& shape) {
    Proxy& p = proxies_[slot];
    std::string_view problem = p.shape.assign(shape, p.scale);
    if (!problem.empty())
        Log::warn("trigger shape refused (" + std::string(problem) +
                  "); the proxy overlaps nothing until it gets a usable one");
}

// Changes of pose, shape and enabled state all end here: the world geometry is copied into hot_,
// then the proxy leaves, enters or moves within its tree. moved is the expected motion per frame,
// zero when there is none to predict.
void TriggerWorld::refresh(std::uint32_t slot, Vec2 moved) {
    Proxy& p = proxies_[slot];
    Hot& h = hot_[slot];
    // Marks the existing contacts of this proxy for a new test in the coming step, even if its
    // leaf stays where it is.
    h.changedAt = stepIndex_;
    if (!p.shape.empty()) {
        h.box = p.shape.bounds(p.xf);
        const b2CircleShape* circle = p.shape.circle();
        h.round = circle;
        if (circle) {
            h.center = b2Mul(p.xf, circle->m_p);
            h.radius = circle->m_radius;
        }
    }
    // An empty shape skipped the copying above, so its box in hot_ is stale; it must not stay in a
    // tree.
    if (p.shape.empty() || !p.enabled) return leaveTree(slot);
    if (p.tree == b2_nullNode) return enterTree(slot);
    // While the tight box stays inside the fat one no new neighbour can be missed, as long as the
    // neighbours' own boxes are kept the same way, so neither the tree nor the queue is touched.
    if (h.fat.Contains(h.box)) return;
    // Checked here rather than left to MoveProxy, which also re-inserts a box it finds too long and
    // so would re-insert a steadily moving bullet every other frame.
    trees_[h.layer].MoveProxy(p.tree, h.box, toB2(moved * (kPredictedFrames / b2_aabbMultiplier)));
    h.fat = trees_[h.layer].GetFatAABB(p.tree);
    queue(slot);
}

// The pair and contact buffers grow with the proxies, a few per proxy, so that a crowded moment of play
// finds room already made when the scene was built.
void TriggerWorld::reserveFor(std::size_t proxies) {
    if (contacts_.capacity() >= 4 * proxies) return;
    contacts_.reserve(8 * proxies);
    pairs_.reserve(8 * proxies);
    begun_.reserve(2 * proxies);
    begins_.reserve(2 * proxies);
    queue_.reserve(2 * proxies);
}

// A layer's tree doubles its nodes when it runs out, which would happen in the frame that first puts that
// many of the layer's proxies in play. Making a proxy (a pool filled with the scene) grows the tree instead,
// for twice the layer's proxies, by holding that many far-away leaves for a moment. Only the tree's shape may
// change by it, which decides no contact and no query's answer, only the order of overlapCircle's list.
void TriggerWorld::growTree(int layer) {
    if (grownFor_[layer] >= madeOnLayer_[layer]) return;
    const int wanted = 2 * madeOnLayer_[layer];
    std::vector<std::int32_t>& leaves = growing_;
    leaves.clear();
    const b2AABB far{{-1e6f, -1e6f}, {-1e6f + 1, -1e6f + 1}};
    for (int i = 0; i < wanted; ++i) leaves.push_back(trees_[layer].CreateProxy(far, nullptr));
    for (std::int32_t leaf : leaves) trees_[layer].DestroyProxy(leaf);
    grownFor_[layer] = wanted;
}

void TriggerWorld::enterTree(std::uint32_t slot) {
    insertLeaf(slot);
    // Each stay in a tree gets its own stamp, so contacts from an earlier stay, or from an earlier
    // owner of the slot, no longer match.
    hot_[slot].stamp = nextStamp_++;
    // Zero is skipped when the counter wraps, because it marks a proxy outside the trees and
    // PairMap needs nonzero keys.
    if (nextStamp_ == 0) nextStamp_ = 1;
    queue(slot);
}

void TriggerWorld::leaveTree(std::uint32_t slot) {
    if (proxies_[slot].tree == b2_nullNode) return;
    removeLeaf(slot);
    // Contacts are made only between proxies with nonzero stamps, so zero matches none of them.
    hot_[slot].stamp = 0;
}

void TriggerWorld::insertLeaf(std::uint32_t slot) {
    Hot& h = hot_[slot];
    b2DynamicTree& tree = trees_[h.layer];
    std::int32_t id = tree.CreateProxy(h.box, reinterpret_cast<void*>(std::uintptr_t(slot)));
    proxies_[slot].tree = id;
    // CreateProxy enlarges the box by a margin, so the fat box is read back from the tree. Pair
    // tests use this copy, which must be renewed whenever the leaf changes.
    h.fat = tree.GetFatAABB(id);
    ++layerSize_[h.layer];
    // A layer's bit is set exactly while layerSize_ is above zero; removeLeaf clears it with the
    // last leaf.
    populated_ |= 1u << h.layer;
}

void TriggerWorld::removeLeaf(std::uint32_t slot) {
    std::uint8_t layer = hot_[slot].layer;
    trees_[layer].DestroyProxy(proxies_[slot].tree);
    proxies_[slot].tree = b2_nullNode;
    if (--layerSize_[layer] == 0) populated_ &= ~(1u << layer);
}

void TriggerWorld::queue(std::uint32_t slot) {
    // A slot is listed once at most. If its proxy is destroyed while waiting, the entry stays and
    // serves a new proxy in the same slot.
    if (hot_[slot].queued) return;
    hot_[slot].queued = true;
    queue_.push_back(slot);
}

void TriggerWorld::findNewPairs() {
    for (std::uint32_t slot : queue_) {
        // The proxy may have left its tree after it was queued.
        if (proxies_[slot].tree == b2_nullNode) continue;
        const Hot& h = hot_[slot];
        eachLayer(interacts_[h.layer] & populated_, [&](int layer) {
            PairFinder finder{*this, trees_[layer], slot};
            trees_[layer].Query(&finder, h.fat);
            return true;
        });
    }
    // The flags are cleared only after all searches, because pairWith reads them to decide which
    // of two queued proxies makes the pair. With slots 3 and 7 queued, 7 skips 3 since 3 finds 7
    // itself.
    for (std::uint32_t slot : queue_) hot_[slot].queued = false;
    queue_.clear();
}

void TriggerWorld::pairWith(std::uint32_t self, std::uint32_t other) {
    const Hot& a = hot_[self];
    const Hot& b = hot_[other];
    if (b.queued && other < self) return;  // b looks for its own pairs and finds this one
    std::uint64_t key = PairMap::key(a.stamp, b.stamp);
    // A re-inserted proxy also finds the neighbours it already has; their contacts keep their
    // state.
    if (pairs_.find(key)) return;
    // The earlier-created proxy is side a, whichever of the two did the search, so the users of a
    // begin come in a fixed order.
    bool aFirst = a.serial < b.serial;
    contacts_.push_back(aFirst ? Contact{self, other, a.stamp, b.stamp, false, true}
                               : Contact{other, self, b.stamp, a.stamp, false, true});
    // The map stores the position in contacts_, so whatever moves a contact must update it, as
    // dropContact does.
    pairs_.insert(key, std::uint32_t(contacts_.size() - 1));
}

void TriggerWorld::updateContacts() {
    for (std::size_t i = 0; i < contacts_.size();) {
        // The two sides sit anywhere in hot_; asking for them a few contacts early hides the wait.
        if (i + kPrefetchAhead < contacts_.size()) {
            __builtin_prefetch(&hot_[contacts_[i + kPrefetchAhead].a]);
            __builtin_prefetch(&hot_[contacts_[i + kPrefetchAhead].b]);
        }
        Contact& c = contacts_[i];
        const Hot& a = hot_[c.a];
        const Hot& b = hot_[c.b];
        // A side that left its tree or was replaced has a new stamp; ended pairs go here, lazily.
        bool paired = a.stamp == c.stampA && b.stamp == c.stampB && (interacts_[a.layer] >> b.layer & 1u) &&
                      b2TestOverlap(a.fat, b.fat);
        if (!paired) {
            dropContact(i);
            // i is not advanced: dropContact has moved the last contact into this place, and it is
            // still to be checked.
            continue;
        }
        // Otherwise the previous result stands. fresh is needed because a pair can be new without
        // either side having changed, as when two layers start to interact.
        if (c.fresh || a.changedAt == stepIndex_ || b.changedAt == stepIndex_) {
            bool touching;
            if (a.round && b.round) {
                // Bullets and balls: the common case, without a branch on the outcome.
                float r = a.radius + b.radius;
                touching = (a.center - b.center).LengthSquared() <= r * r;
            } else {
                const Proxy& pa = proxies_[c.a];
                const Proxy& pb = proxies_[c.b];
                // The tight boxes rule out pairs whose fat boxes alone meet before the shapes are
                // compared.
                touching = b2TestOverlap(a.box, b.box) && pa.shape.overlaps(pa.xf, pb.shape, pb.xf);
            }
            // Only the change from apart to touching is a begin. A pair that goes on touching
            // stays silent, and one that parts and meets again is reported again.
            if (touching && !c.touching)
                begun_.push_back({a.serial, b.serial, {proxies_[c.a].user, proxies_[c.b].user}});
            c.touching = touching;
            c.fresh = false;
        }
        ++i;
    }
}

void TriggerWorld::dropContact(std::size_t i) {
    // Must come first, as the stamps that form the key are overwritten below.
    pairs_.erase(PairMap::key(contacts_[i].stampA, contacts_[i].stampB));
    if (i + 1 != contacts_.size()) {
        // Filling the gap with the last contact keeps the array dense without shifting. Dropping 1
        // of 5 contacts moves number 4 to place 1, and its map entry is set to 1.
        contacts_[i] = contacts_.back();
        pairs_.assign(PairMap::key(contacts_[i].stampA, contacts_[i].stampB), std::uint32_t(i));
    }
    contacts_.pop_back();
}

}  // namespace nf::physics
