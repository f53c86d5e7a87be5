// A falling pick-up (a coin or a boost-up): falls at the balls' speed until collected or below the cannon.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "items/ItemType.h"

namespace nf {
class SpriteRenderer;
}

class ItemController : public nf::Behaviour<ItemController> {
public:
    ItemType itemType = ItemType::COIN;
    float fallingSpeed = 0;
    bool stopFalling = false;

    // Starts the fall of a placed, active item.
    void MoveDown();

private:
    nf::Routine Falling();
    nf::Ref<nf::SpriteRenderer> spRender;
};
