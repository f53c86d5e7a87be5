// A pool of clones of one template: the first clone whose object is inactive is handed out again, and a
// new clone is made only when all are in use. Lists only grow; nothing is destroyed during a game.
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

template <class T>
class ObjectPool {
public:
    const nf::GameObject* prefab = nullptr;

    // An inactive object, placed where it was last used; the caller places and activates it.
    T* Get() {
        for (auto& ref : list_)
            if (T* c = ref.get(); c && !c->gameObject().activeSelf()) return c;
        return Grow(prefab);
    }

    // Clones the template once more and keeps the clone, inactive.
    T* Grow(const nf::GameObject* from) {
        if (!from) return nullptr;
        nf::GameObject& clone = nf::World::current().instantiate(*from, nf::Vec2{0, 0}, 0);
        T* c = clone.getComponent<T>();
        if (!c) return nullptr;
        clone.setActive(false);
        list_.emplace_back(c);
        return c;
    }

    const std::vector<nf::Ref<T>>& list() const { return list_; }
    std::vector<nf::Ref<T>>& list() { return list_; }

private:
    std::vector<nf::Ref<T>> list_;
};
