// The trigger-only physics world: shapes without mass that report when they start to overlap.
//
// What it guarantees:
// - step() reports each start of an overlap between two proxies once, as one pair, and only for
//   proxies on layers that interact. A pair begins again after it has stopped overlapping, after
//   either side was disabled and enabled again, or after either side's shape collapsed and grew.
// - begins() is read after step(), holds only that step's starts and is sorted by the creation
//   order of the proxies (earlier-created proxy first in a pair, then by the partner's creation);
//   renumber() moves a proxy to the end of that order, as if created then.
// - Overlap is tested on the exact shapes (touching counts). Motion is not swept: a proxy that
//   jumps clean over another within one step never overlaps it.
// - Queries read the broadphase directly, so they see every pose set so far, before any step.
// - A stale or default-made ProxyId is a logged no-op; a bad shape is logged once and leaves the
//   proxy without a shape (it overlaps nothing) until a usable one is set.
// - A step costs the proxies that moved out of their tree boxes plus the pairs whose tree boxes
//   overlap; pairs of layers that do not interact are never looked at. The buffers and the layer
//   trees grow with the proxies made (a few contacts per proxy), so once the proxies exist
//   (a pool filled with the scene), setPose() and step() allocate nothing.
#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/SlotTable.h"
#include "engine/Vec2.h"
#include "engine/physics/PairMap.h"
#include "engine/physics/ProxyShape.h"
#include "engine/physics/Shape.h"

namespace nf::physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct ProxyDef {
    ShapeDef shape;
    int layer = 0;              // 0..31
    std::uintptr_t user = 0;    // lets the owner find its collider again from a pair or a hit
    bool enabled = true;
};

// A handle that knows when its proxy is gone: the slot's generation moves on when it is destroyed.
struct ProxyId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    constexpr bool isNull() const { return index == UINT32_MAX; }
    constexpr bool operator==(const ProxyId&) const = default;
};

struct TriggerBegin {
    std::uintptr_t userA = 0;
    std::uintptr_t userB = 0;
};

struct RayHit {
    std::uintptr_t user = 0;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of maxDistance
};

struct Bounds {
    Vec2 min;
    Vec2 max;
};

class TriggerWorld {
public:
    TriggerWorld();
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    ProxyId create(const ProxyDef& def);
    void destroy(ProxyId id);
    // From now on the proxy counts as the latest created in the order of begins.
    void renumber(ProxyId id);

    // Rotation is counter-clockwise in degrees; the scale applies in the shape's local axes.
    void setPose(ProxyId id, Vec2 position, float angleDegrees, Vec2 scale);
    void setShape(ProxyId id, const ShapeDef& shape);
    void setEnabled(ProxyId id, bool enabled);
    void setLayer(ProxyId id, int layer);
    void setLayersInteract(int a, int b, bool interact);
    bool layersInteract(int a, int b) const;

    void step();
    std::span<const TriggerBegin> begins() const { return begins_; }

    // Replaces the contents of `out`; the order is the broadphase's, the same for the same history.
    void overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, std::vector<std::uintptr_t>& out) const;
    std::optional<std::uintptr_t> firstOverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) const;
    void overlapPoint(Vec2 point, std::uint32_t layerMask, std::vector<std::uintptr_t>& out) const;
    // The closest shape the ray enters; shapes that hold the origin are not hit.
    std::optional<RayHit> rayCast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask) const;
    // The tight world box of the shape itself, also for a disabled proxy; empty when it has no shape.
    std::optional<Bounds> bounds(ProxyId id) const;

private:
    // What setPose and the pair and contact passes read, apart from the rest: one cache line each.
    struct alignas(64) Hot {
        b2AABB box;                   // the shape's own
        b2AABB fat;                   // the tree's, copied
        b2Vec2 center;                // circles only, in the world
        float radius = 0;
        std::uint32_t stamp = 0;      // fresh each time it enters a tree; 0 while outside
        std::uint32_t changedAt = 0;  // the step it last moved or changed shape in
        std::uint32_t serial = 0;     // creation order, for the order of begins
        std::uint8_t layer = 0;
        bool round = false;
        bool queued = false;          // waiting for step() to look for its new pairs
    };
    struct Proxy {
        std::int32_t tree = b2_nullNode;  // in the tree of its layer
        bool enabled = false;
        Vec2 position;
        float angle = 0;
        Vec2 scale{1, 1};
        Vec2 motion;  // the last move that was not a jump, to stretch its tree box ahead with
        b2Transform xf;
        ProxyShape shape;
        std::uintptr_t user = 0;
    };
    struct Contact {
        std::uint32_t a, b;            // slots, a created first
        std::uint32_t stampA, stampB;  // the contact is over once either side re-entered or left
        bool touching;
        bool fresh;
    };
    struct Begun {
        std::uint32_t serialA, serialB;
        TriggerBegin users;
    };
    struct PairFinder;

    std::uint32_t live(ProxyId id, std::string_view operation) const;  // the slot, or kNoSlot
    void applyShape(std::uint32_t slot, const ShapeDef& shape);
    void refresh(std::uint32_t slot, Vec2 moved);
    void enterTree(std::uint32_t slot);
    void leaveTree(std::uint32_t slot);
    void insertLeaf(std::uint32_t slot);
    void removeLeaf(std::uint32_t slot);
    void queue(std::uint32_t slot);
    void reserveFor(std::size_t proxies);
    void growTree(int layer);
    void pairWith(std::uint32_t self, std::uint32_t other);
    void findNewPairs();
    void updateContacts();
    void dropContact(std::size_t i);

    // One tree per layer: a proxy searches only the layers it interacts with, so bullets that
    // ignore each other never walk each other's boxes.
    b2DynamicTree trees_[kLayerCount];
    int layerSize_[kLayerCount] = {};
    std::uint32_t populated_ = 0;  // layers with at least one proxy in their tree
    int madeOnLayer_[kLayerCount] = {};  // live proxies of each layer, in its tree or not
    int grownFor_[kLayerCount] = {};     // proxies each tree has room for
    std::vector<std::int32_t> growing_;
    SlotTable<Proxy> proxies_;
    std::vector<Hot> hot_;  // by slot, like proxies_
    std::vector<std::uint32_t> queue_;
    std::vector<Contact> contacts_;
    PairMap pairs_;
    std::vector<Begun> begun_;
    std::vector<TriggerBegin> begins_;
    std::uint32_t interacts_[kLayerCount];
    std::uint32_t nextSerial_ = 1;
    std::uint32_t nextStamp_ = 1;
    std::uint32_t stepIndex_ = 1;
};

}  // namespace nf::physics
