// How a component becomes the one Instance of its class. Every game class with an Instance claims it here
// in its creation hook, by one of three policies:
// - NewerReplacesOlder (the per-scene controllers): the older instance's object is destroyed at once.
// - FirstStays (the services): a later candidate's object is destroyed at once; the first survives scene loads.
// - FirstStaysUntilEndOfFrame: as FirstStays, but the later candidate's object goes at the end of the frame.
// Instances are Refs, so one left over from a destroyed object counts as unset; ReleaseInstance, called from
// the destroy hook, clears it as the object goes.
#pragma once
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"
#include "engine/World.h"

enum class InstancePolicy { NewerReplacesOlder, FirstStays, FirstStaysUntilEndOfFrame };

// True when the candidate became the instance; false when it was turned away (its object is then going).
template <class T>
bool ClaimInstance(nf::Ref<T>& instance, T& candidate, InstancePolicy policy) {
    nf::World& world = nf::World::current();
    T* existing = instance.get();
    if (existing && existing != &candidate) {
        switch (policy) {
            case InstancePolicy::NewerReplacesOlder: world.destroyImmediate(existing->gameObject()); break;
            case InstancePolicy::FirstStays: world.destroyImmediate(candidate.gameObject()); return false;
            case InstancePolicy::FirstStaysUntilEndOfFrame: world.destroy(candidate.gameObject()); return false;
        }
    }
    instance = &candidate;
    if (policy != InstancePolicy::NewerReplacesOlder) world.dontDestroyOnLoad(candidate.gameObject());
    return true;
}

template <class T>
void ReleaseInstance(nf::Ref<T>& instance, const T& leaving) {
    if (instance.get() == &leaving) instance = {};
}
