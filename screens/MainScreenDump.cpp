#include "screens/MainScreenDump.h"

#include "engine/Animator.h"
#include "engine/ui/UiLabel.h"
#include "screens/RewardedCoinsController.h"
#include "screens/ScreenObjects.h"
#include "screens/UIManager.h"
#include "services/DailyRewardManager.h"
#include "services/PendingRewardCoins.h"
#include "services/SoundManager.h"

namespace {
template <class T>
nf::ObjectHandle objectOf(const nf::Ref<T>& component) {
    const T* c = component.get();
    return c ? c->gameObject().handle() : nf::ObjectHandle{};
}
}  // namespace

void describeMainScreen(nlohmann::json& state) {
    nlohmann::json panels = nlohmann::json::array();
    if (const UIManager* ui = UIManager::Instance.get()) {
        const std::pair<const char*, nf::ObjectHandle> named[] = {
            {"gameplayUI", ui->gameplayUI},
            {"reviveUI", ui->reviveUI},
            {"gameOverUI", ui->gameOverUI},
            {"settingUI", objectOf(ui->settingUIAnim)},
            {"rewardCoinsControl", objectOf(ui->rewardCoinsControl)},
        };
        for (const auto& [name, object] : named)
            if (screen::shownOnScreen(object)) panels.push_back(name);
        if (const nf::UiLabel* label = ui->dailyRewardTxt.get()) state["dailyRewardText"] = label->text();
    }
    state["panels"] = panels;
    if (const auto* sound = ZuvedeviRarav::SoundManager::Instance.get()) state["muted"] = sound->IsMuted();
    if (const auto* daily = ZuvedeviRarav::DailyRewardManager::Instance.get())
        state["dailyRewardReady"] = daily->CanRewardNow();
    state["rewardCoinsPending"] = ZuvedeviRarav::PendingRewardCoins::Count();
}
