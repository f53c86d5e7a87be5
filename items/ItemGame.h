// What pick-ups and boost-up weapons ask of the game in play, which sits above them. The game publishes
// itself as Published<ItemGame>.
#pragma once
#include <optional>

#include "core/Published.h"
#include "engine/Vec2.h"
#include "items/BoostUpType.h"

class ItemGame {
public:
    // The revive offer is open: whatever falls or flies is cleared.
    virtual bool IsReviving() const = 0;
    virtual float BoostUpSpeed(BoostUpType type) const = 0;
    virtual void FireBullet(int bulletIndex, nf::Vec2 position, nf::Vec2 movingDirection) = 0;
    // The cannon's bottom line; a pick-up below it is gone. None without a cannon.
    virtual std::optional<float> BottomLine() const = 0;

protected:
    ~ItemGame() = default;
};

// Where collected coins fly: the coin counter of the game screen, which sits above the pick-ups. The screen
// publishes itself as Published<CoinCounter>.
class CoinCounter {
public:
    virtual nf::Vec2 GetCoinImgWorldPos() const = 0;

protected:
    ~CoinCounter() = default;
};
