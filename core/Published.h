// How a lower folder reaches an object of a higher one without knowing its class: the lower folder owns a
// small interface, the object implements it and publishes itself while it lives.
// - get() is the published object, or null when none is published or its scene object is gone.
// - A newer publisher replaces an older one.
#pragma once
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"

template <class Interface>
class Published {
public:
    static Interface* get() { return holder_ ? current_ : nullptr; }
    static void publish(Interface& answer, const nf::GameObject& on) {
        current_ = &answer;
        holder_ = on.handle();
    }

private:
    static inline Interface* current_ = nullptr;
    static inline nf::ObjectHandle holder_;
};
