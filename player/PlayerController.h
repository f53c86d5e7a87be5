// The cannon at the bottom of the play field. Balls and pick-ups that fall below its lowest line are past it.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

class PlayerController : public nf::Behaviour<PlayerController> {
public:
    static inline nf::Ref<PlayerController> Instance;

    // The lowest and highest world y a drag moves the cannon to.
    float limitBottom = -20;
    float limitTop = -5;

    void awake() override;
    void onDestroy() override;
};
