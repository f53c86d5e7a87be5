// The game-over panel of the main screen: the lost game's score (and "New best!" when it went past the best),
// the best score and the last moment, Restart, Menu and Share, the daily reward with its count-down, the offer
// of coins for a video, and the coin pop-up that counts rewards in.
#include <cstdio>
#include <string_view>

#include "ads/AdManager.h"
#include "ads/ShareManager.h"
#include "core/Miswired.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "gameplay/GameManager.h"
#include "platform/Device.h"
#include "screens/NewBestCelebration.h"
#include "screens/RewardedCoinsController.h"
#include "screens/ScreenObjects.h"
#include "screens/Toast.h"
#include "screens/UIManager.h"
#include "services/DailyRewardManager.h"
#include "services/PendingRewardCoins.h"
#include "services/ScoreManager.h"

using screen::show;
using ZuvedeviRarav::DailyRewardManager;
namespace PendingRewardCoins = ZuvedeviRarav::PendingRewardCoins;

namespace {

// Hours (all of them, even past a day), minutes and seconds without leading zeros: 5:7:0.
std::string_view formatWait(long long seconds, char (&text)[48]) {
    const int n = std::snprintf(text, sizeof text, "%lld:%lld:%lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return {text, n > 0 ? std::size_t(n) : 0};
}

}  // namespace

void UIManager::ShowGameOverUI() {
    show(gameplayUI, "UIManager.gameplayUI", false);
    show(reviveUI, "UIManager.reviveUI", false);
    EndReward();
    show(gameOverUI, "UIManager.gameOverUI", true);
    show(bestScoreTxt, "UIManager.bestScoreTxt", true);
    show(gameName, "UIManager.gameName", false);
    const auto* score = ZuvedeviRarav::ScoreManager::Instance.get();
    if (nf::UiLabel* shown = required(gameOverScoreTxt.get(), "UIManager.gameOverScoreTxt"))
        shown->setNumber(score ? score->Score : 0);
    const bool beaten = score && score->BeatBestThisGame();
    show(newBest, "UIManager.newBest", beaten);
    if (NewBestCelebration* celebration = required(newBest.get(), "UIManager.newBest"); celebration && beaten)
        celebration->Celebrate();
    show(shareImage, "UIManager.shareImage", true);
    if (nf::UiRawImage* image = required(shareImage.get(), "UIManager.shareImage"))
        if (GameManager* game = requiredInstance(GameManager::Instance)) image->texture = game->LoadedScrenshot();
    show(playBtn, "UIManager.playBtn", false);
    show(restartBtn, "UIManager.restartBtn", true);
    show(menuBtn, "UIManager.menuBtn", true);
    show(shopBar, "UIManager.shopBar", true);
    show(dailyRewardBtn, "UIManager.dailyRewardBtn", true);
    const auto* ads = requiredInstance(ZuvedeviRarav::AdManager::Instance);
    show(watchAdForCoinsBtn, "UIManager.watchAdForCoinsBtn", ads && ads->IsRewardedVideoAdReady());
    show(shareBtn, "UIManager.shareBtn", true);
    // The settings page went with the menu when the game started; it waits beside the screen again.
    if (nf::Animator* settings = required(settingUIAnim.get(), "UIManager.settingUIAnim"))
        settings->gameObject().setActive(true);
}

// The label is formatted only when the second it shows changes.
void UIManager::ShowDailyReward() {
    const DailyRewardManager* daily = requiredInstance(DailyRewardManager::Instance);
    if (!daily) return;
    const nf::Ticks left = daily->TimeUntilNextReward();
    const bool due = left <= nf::Ticks::zero();
    if (nf::UiLabel* label = required(dailyRewardTxt.get(), "UIManager.dailyRewardTxt")) {
        const long long seconds = due ? -1 : std::chrono::floor<std::chrono::seconds>(left).count();
        if (seconds != dailyShown_) {
            dailyShown_ = seconds;
            char text[48];
            label->setText(due ? std::string_view("Grap") : formatWait(seconds, text));
        }
    }
    if (nf::UiButton* button = required(dailyRewardBtn.get(), "UIManager.dailyRewardBtn")) button->setInteractable(due);
}

// A press that arrives when the reward is not due (a second tap in the same frame, a script) does nothing.
void UIManager::DailyRewardBtn() {
    DailyRewardManager* daily = requiredInstance(DailyRewardManager::Instance);
    if (!daily || !daily->CanRewardNow()) return;
    daily->CollectReward();
    CountInReward(rewardShowDelay);
}

void UIManager::WatchAdForCoinsBtn() {
    show(watchAdForCoinsBtn, "UIManager.watchAdForCoinsBtn", false);
    if (auto* ads = requiredInstance(ZuvedeviRarav::AdManager::Instance)) ads->ShowRewardedVideoAd(*this);
}

// The share sheet of a phone shows itself; the desktop's clipboard and the browser's download do not.
void UIManager::ShareBtn() {
    auto* share = requiredInstance(ZuvedeviRarav::ShareManager::Instance);
    if (!share) return;
    share->ShareScreenshotWithText();
    std::string told = "Copied to the clipboard";
    if (const std::string picture = nf::device::whereSharedPictureWent(share->ScreenshotPath()); !picture.empty())
        told += "\n" + picture;
    ShowToast(told);
}

void UIManager::ShowToast(std::string_view text) {
    if (Toast* notice = required(toast.get(), "UIManager.toast")) notice->Show(text);
}

// ---- the coin pop-up ------------------------------------------------------------------------------------

void UIManager::StartReward(float delay, int coins) {
    PendingRewardCoins::Grant(coins);
    CountInReward(delay);
}

void UIManager::CountInReward(float delay) {
    stopRoutine(rewardDelay_);
    rewardDelay_ = startRoutine(RewardAfter(delay));
}

nf::Routine UIManager::RewardAfter(float delay) {
    co_await nf::seconds(delay);
    if (RewardedCoinsController* popup = required(rewardCoinsControl.get(), "UIManager.rewardCoinsControl")) {
        popup->gameObject().setActive(true);
        popup->CountPending();
    } else {
        PendingRewardCoins::CreditAll();
    }
}

void UIManager::EndReward() {
    stopRoutine(rewardDelay_);
    show(rewardCoinsControl, "UIManager.rewardCoinsControl", false);
    PendingRewardCoins::CreditAll();
}
