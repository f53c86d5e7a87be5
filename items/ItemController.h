// A falling pick-up (a coin or a boost-up): falls at the balls' speed until the cannon collects it or it
// drops below the cannon. A collected coin flies to the coin counter before it goes back to its pool.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"
#include "items/ItemType.h"

namespace nf {
class SpriteRenderer;
}

class ItemController : public nf::Behaviour<ItemController> {
public:
    static constexpr float coinFlightSeconds = 1;
    static constexpr float coinSpinDegreesPerSecond = 350;

    ItemType itemType = ItemType::COIN;
    float fallingSpeed = 0;
    // Set when a coin is collected: its fall ends and it takes no second contact while it flies.
    bool stopFalling = false;

    // Starts the fall of a placed, active item.
    void MoveDown();
    // Where collected coins fly: the coin counter of the game screen, else the top-left corner of the screen.
    static nf::Vec2 CoinTarget();

    void onTriggerEnter(nf::Collider& other) override;
    void onDisable() override;

private:
    nf::Routine Falling();
    nf::Routine FlyToCoinCounter();
    // The spin about the upright axis, drawn as the coin's width narrowing and turning over.
    void Spin(float degrees);

    nf::Ref<nf::SpriteRenderer> spRender;
    float spinDegrees = 0;
    nf::Vec2 unspunScale{1, 1};
};
