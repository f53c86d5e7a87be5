// A pool of clones of one template: the first clone whose object is inactive is handed out again, and a
// new clone is made only when all are in use. Lists only grow; nothing is destroyed during a game.
// Clones built ahead (Reserve) wait, inactive, and take the place of a new clone when first handed out, so a
// pool filled with the scene plays exactly like one that grows on demand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

template <class T>
class ObjectPool {
public:
    const nf::GameObject* prefab = nullptr;

    // An inactive object, placed where it was last used; the caller places and activates it.
    T* Get() {
        for (std::size_t i = 0; i < list_.size(); ++i)
            if (T* c = list_[i].get(); c && !c->gameObject().activeSelf()) return HandOut(i);
        return Grow(prefab);
    }

    // Clones the template once more, now, and keeps the clone, inactive.
    T* Grow(const nf::GameObject* from) { return Clone(from, true); }

    // Builds clones ahead until the pool holds count objects, so that a game's busiest moment finds them
    // ready instead of building them mid-frame.
    void Reserve(std::size_t count) {
        if (list_.size() >= count) return;
        list_.reserve(count);
        placed_.reserve(count);
        while (list_.size() < count)
            if (!BuildAhead(prefab)) return;
    }
    // One more clone of from, built ahead of its use; its effects draw their seeds when it is placed.
    T* BuildAhead(const nf::GameObject* from) {
        const std::uint64_t seeds = nf::ParticleSystem::seedsDrawn();
        T* c = Clone(from, false);
        nf::ParticleSystem::rewindSeeds(seeds);
        return c;
    }

    // The element at index i, handed out: a clone built ahead takes its place as a new one the first time.
    T* HandOut(std::size_t i) {
        if (!placed_[i]) {
            placed_[i] = true;
            nf::World::current().placeAsNew(list_[i]->gameObject());
        }
        return list_[i].get();
    }

    const std::vector<nf::Ref<T>>& list() const { return list_; }
    std::vector<nf::Ref<T>>& list() { return list_; }

private:
    T* Clone(const nf::GameObject* from, bool placed) {
        if (!from) return nullptr;
        nf::GameObject& clone = nf::World::current().instantiate(*from, nf::Vec2{0, 0}, 0);
        T* c = clone.getComponent<T>();
        if (!c) return nullptr;
        clone.setActive(false);
        list_.emplace_back(c);
        placed_.push_back(placed);
        return c;
    }

    std::vector<nf::Ref<T>> list_;
    std::vector<bool> placed_;  // by index: false while a clone built ahead has never been handed out
};
