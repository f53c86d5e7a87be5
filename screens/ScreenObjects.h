// Showing and hiding the screen's objects through the references the screen holds; a reference the scene did
// not wire, or to an object that is gone, is reported as a miswired scene under its name and passed over.
#pragma once
#include <string_view>

#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"

namespace screen {

inline void show(nf::ObjectHandle object, std::string_view what, bool shown) {
    if (nf::GameObject* o = required(object.get(), what)) o->setActive(shown);
}

template <class T>
void show(const nf::Ref<T>& component, std::string_view what, bool shown) {
    if (T* c = required(component.get(), what)) c->gameObject().setActive(shown);
}

// Shown on the screen: its own flag and every parent's are on.
inline bool shownOnScreen(nf::ObjectHandle object) {
    const nf::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

// Of a sound toggle's two faces, lying on each other, shows the one that fits the stored mute choice.
void showSoundFaces(nf::ObjectHandle soundOn, std::string_view onWhat, nf::ObjectHandle soundOff,
                    std::string_view offWhat);

}  // namespace screen
