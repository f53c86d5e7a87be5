/*
 * Copies the main screen's visible state into the caller's JSON object without changing the
 * screen. Panels and texts are read through UIManager, the sound and daily reward from their own
 * service instances. When one of those instances is absent its keys are simply not written, and
 * the rest are still reported.
 */
#include "screens/MainScreenDump.h"

#include "engine/Animator.h"
#include "engine/ui/UiLabel.h"
#include "screens/NewBestCelebration.h"
#include "screens/RewardedCoinsController.h"
#include "screens/ScreenObjects.h"
#include "screens/Toast.h"
#include "screens/UIManager.h"
#include "services/DailyRewardManager.h"
#include "services/PendingRewardCoins.h"
#include "services/SoundManager.h"

namespace {
// A null component gives an empty handle, so an unwired reference goes through the same shown test
// as a plain object handle.
template <class T>
nf::ObjectHandle objectOf(const nf::Ref<T>& component) {
    const T* c = component.get();
    return c ? c->gameObject().handle() : nf::ObjectHandle{};
}
}  // namespace

void describeMainScreen(nlohmann::json& state) {
    nlohmann::json panels = nlohmann::json::array();
    if (const UIManager* ui = UIManager::Instance.get()) {
        // The settings panel waits beside the screen while closed, so its own test says whether it is shown.
        const std::pair<const char*, bool> named[] = {
            {"gameplayUI", screen::shownOnScreen(ui->gameplayUI)},
            {"reviveUI", screen::shownOnScreen(ui->reviveUI)},
            {"gameOverUI", screen::shownOnScreen(ui->gameOverUI)},
            {"settingUI", ui->SettingsShown()},
            {"rewardCoinsControl", screen::shownOnScreen(objectOf(ui->rewardCoinsControl))},
        };
        for (const auto& [name, shown] : named)
            if (shown) panels.push_back(name);
        if (const nf::UiLabel* label = ui->dailyRewardTxt.get()) state["dailyRewardText"] = label->text();
        const bool over = screen::shownOnScreen(ui->gameOverUI);
        const nf::UiLabel* score = ui->gameOverScoreTxt.get();
        // The label is filled only as the panel opens and may still hold the last game's score
        // afterwards, so the text counts only while the panel shows.
        state["gameOverScore"] = over && score ? score->text() : std::string();
        state["newBest"] = over && screen::shownOnScreen(objectOf(ui->newBest));
        const Toast* toast = ui->toast.get();
        state["toast"] = toast ? std::string(toast->Shown()) : std::string();
    }
    // Written outside the branch above: with no UIManager, readers find an empty array, not a
    // missing key.
    state["panels"] = panels;
    if (const auto* sound = ZuvedeviRarav::SoundManager::Instance.get()) state["muted"] = sound->IsMuted();
    if (const auto* daily = ZuvedeviRarav::DailyRewardManager::Instance.get())
        state["dailyRewardReady"] = daily->CanRewardNow();
    state["rewardCoinsPending"] = ZuvedeviRarav::PendingRewardCoins::Count();
}
