// The coin-reward pop-up: counts the coins a reward granted into the balance one by one, then turns its
// sunburst for a moment and closes. Cut short, it credits the rest at once: no granted coin is lost.
// - It has no StartReward(coins): a reward's coins are granted (kept pending in the store) before the pop-up
//   opens, and it counts in whatever is pending (CountPending), so a kill in the middle loses none.
// - Its label starts each count at 0, so a reward of no coins reads 0 rather than the last reward's count.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"

namespace nf {
class UiLabel;
class UiRect;
}  // namespace nf

class RewardedCoinsController : public nf::Behaviour<RewardedCoinsController> {
public:
    // Seconds between two coins counted in.
    static constexpr float coinInterval = 0.07f;
    // Seconds the sunburst turns once the count is done, and how fast, in degrees a second.
    static constexpr float sunburstSeconds = 3;
    static constexpr float sunburstSpeed = 100;

    nf::Ref<nf::UiRect> sunbrust;
    nf::Ref<nf::UiLabel> coinTxt;

    // Counts in whatever is pending; a count already going takes in later grants itself.
    void CountPending();

    void onDisable() override;

private:
    nf::Routine Rewarding();

    nf::RoutineHandle routine_;
    bool counting_ = false;
};
