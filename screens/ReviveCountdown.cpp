#include "screens/UIManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "core/Miswired.h"
#include "engine/Time.h"
#include "engine/ui/UiImage.h"
#include "gameplay/GameManager.h"
#include "screens/ScreenObjects.h"

// The time allowed is read afresh at every step, so a change of the setting takes effect at once. The time
// spent is summed in double: in float, 240 frames of 1/60 s come to just under 4 and the offer would overrun.
nf::Routine UIManager::ReviveCountDown() {
    double t = 0;
    while (true) {
        GameManager* game = requiredInstance(GameManager::Instance);
        if (!game) co_return;
        const double allowed = game->reviveCountDownTime;
        if (t >= allowed) {
            if (nf::GameObject* panel = required(reviveUI.get(), "UIManager.reviveUI")) panel->setActive(false);
            game->GameOver();
            co_return;
        }
        nf::GameObject* panel = required(reviveUI.get(), "UIManager.reviveUI");
        if (!panel || !panel->activeInHierarchy()) co_return;
        t += nf::Time::deltaTime();
        if (nf::UiImage* cover = required(reviveCoverImg.get(), "UIManager.reviveCoverImg"))
            cover->fillAmount = float(1 - std::clamp(t / allowed, 0.0, 1.0));
        co_await nf::nextFrame();
    }
}

// The revive is earned by watching a rewarded video; the ad service ends the offer either way, so the count-down
// stops here. Without the service nothing could end it, and the game ends at once instead. Until the video
// comes the field lies empty (the balls burst, the cannon gone): the loading sign says something is on its way.
void UIManager::ReviveBtn() {
    if (nf::GameObject* panel = required(reviveUI.get(), "UIManager.reviveUI")) panel->setActive(false);
    stopRoutine(countDown_);
    GameManager* game = requiredInstance(GameManager::Instance);
    if (ZuvedeviRarav::AdManager* ads = ZuvedeviRarav::AdManager::Instance.get())
        ads->ShowRewardedVideoAd(*this);
    else if (game)
        game->GameOver();
    if (game && game->GetGameState() == GameState::Revive) {
        stopRoutine(loading_);
        loading_ = startRoutine(ReviveLoading());
    }
}

// Ends with the offer, whichever way it ends; the video's card covers the sign while it plays.
nf::Routine UIManager::ReviveLoading() {
    screen::show(reviveLoading, "UIManager.reviveLoading", true);
    double t = 0;
    while (true) {
        GameManager* game = GameManager::Instance.get();
        if (!game || game->GetGameState() != GameState::Revive) break;
        if (nf::UiImage* ring = required(reviveLoadingRing.get(), "UIManager.reviveLoadingRing"))
            ring->fillAmount = float(t - std::floor(t));
        t += nf::Time::deltaTime();
        co_await nf::nextFrame();
    }
    screen::show(reviveLoading, "UIManager.reviveLoading", false);
}

// Only while the offer stands: a second tap in the half second before the game-over panel would end the game twice.
void UIManager::SkipBtn() {
    GameManager* game = requiredInstance(GameManager::Instance);
    if (game && game->GetGameState() == GameState::Revive) game->GameOver();
}
