// The upgrade screen: buys levels of shooting speed (SS) and bullet power (BP) with coins, showing each
// track's level, its price and what the next level buys, and leads back to the game.
#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace nf {
class UiButton;
class UiLabel;
}  // namespace nf

class UpgradeController : public nf::Behaviour<UpgradeController> {
public:
    static inline nf::Ref<UpgradeController> Instance;

    // Prices of the next level of each track; the scene sets the base, the first frame raises it to the
    // stored level. Never stored: every visit derives them again.
    std::int64_t SSUpgradePrice = 5;
    std::int64_t BPUpgradePrice = 5;
    nf::Ref<nf::UiLabel> coinTxt;
    nf::Ref<nf::UiLabel> SS_LevelTxt;
    nf::Ref<nf::UiLabel> BP_LevelTxt;
    nf::Ref<nf::UiLabel> SSUpgradePriceTxt;
    nf::Ref<nf::UiLabel> BPUpgradePriceTxt;
    nf::Ref<nf::UiButton> SS_UpgradeBtn;
    nf::Ref<nf::UiButton> BP_UpgradeBtn;
    // What the next level of each track buys: the value now and after it.
    nf::Ref<nf::UiLabel> SS_GainTxt;
    nf::Ref<nf::UiLabel> BP_GainTxt;

    // Button handlers. The purchases do not test the balance: their buttons are usable only when it is enough.
    void Upgrade_SS();
    void Upgrade_BP();
    void BackBtn();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void ShowGains(int ssLevel, int bpLevel);

    // The levels the gain labels were written for, so that they are formatted only when a level changes.
    int shownSSLevel_ = -1;
    int shownBPLevel_ = -1;
    bool gainsShown_ = false;
};
