// Every scene that needs a service brings its own copy of it; the first one stays for the whole run and
// each later copy removes itself as it is created.
#pragma once
#include "engine/GameObject.h"
#include "engine/World.h"

namespace ZuvedeviRarav {

// For a service's creation hook. True when the candidate became the instance (and now survives scene
// loads); false when an instance already lives, in which case the candidate's object is already gone.
// The instance is a Ref, so one left over from a destroyed object (an earlier run, a test) counts as unset.
template <class T>
bool ClaimServiceInstance(nf::Ref<T>& instance, T& candidate) {
    nf::World& world = nf::World::current();
    if (instance) {
        world.destroyImmediate(candidate.gameObject());
        return false;
    }
    instance = &candidate;
    world.dontDestroyOnLoad(candidate.gameObject());
    return true;
}

}  // namespace ZuvedeviRarav
