// The tier for our own mistakes: a scene built without a template or an instance its code requires. Such a
// fault is not bad input to be taken quietly; it is reported loudly so that it is found at once.
// - In development builds the first report of each fault in a run is one error line, "miswired scene: <what>";
//   later reports of the same fault stay silent, so a check that runs every frame cannot flood the log.
// - Other builds write nothing; the game goes on without the feature.
#pragma once
#include <string_view>

#include "engine/ObjectHandle.h"
#include "engine/TypeInfo.h"

void reportMiswired(std::string_view what);
// "miswired scene: no <class>", as above.
void reportMissingInstance(std::string_view className);

// The thing itself; when it is missing, reported as above. For the places that need what the scene wires.
template <class T>
T* required(T* thing, std::string_view what) {
    if (!thing) reportMiswired(what);
    return thing;
}

// The live instance of a class the scene must hold (its Instance, or what it published); when there is none,
// reported as above. Where a missing one is a real case of the running game, code asks without this.
template <class T>
T* requiredInstance(T* instance) {
    if (!instance) reportMissingInstance(nf::className<T>());
    return instance;
}
template <class T>
T* requiredInstance(const nf::Ref<T>& instance) {
    return requiredInstance(instance.get());
}
