// Showing and hiding the screen's objects through the references the screen holds; a reference to an object
// that is gone is passed over.
#pragma once
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"

namespace screen {

inline void show(nf::ObjectHandle object, bool shown) {
    if (nf::GameObject* o = object.get()) o->setActive(shown);
}

template <class T>
void show(const nf::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject().setActive(shown);
}

// Shown on the screen: its own flag and every parent's are on.
inline bool shownOnScreen(nf::ObjectHandle object) {
    const nf::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

// Of a sound toggle's two faces, lying on each other, shows the one that fits the stored mute choice.
void showSoundFaces(nf::ObjectHandle soundOn, nf::ObjectHandle soundOff);

}  // namespace screen
