// The place for sharing to Facebook. This build has no Facebook SDK, so sharing goes through ShareManager and
// this service only holds its place in the scene.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace ZuvedeviRarav {

class FacebookManager : public nf::Behaviour<FacebookManager> {
public:
    static inline nf::Ref<FacebookManager> Instance;

    // Does nothing without the SDK.
    void FacebookShare() {}

    void awake() override;
};

}  // namespace ZuvedeviRarav
