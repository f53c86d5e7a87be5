#include "screens/RewardedCoinsController.h"

#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "services/PendingRewardCoins.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::SoundManager;
namespace PendingRewardCoins = ZuvedeviRarav::PendingRewardCoins;

namespace {
void play(SoundManager::Sound SoundManager::*effect) {
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->*effect);
}
}  // namespace

void RewardedCoinsController::CountPending() {
    if (counting_) return;
    stopRoutine(routine_);
    routine_ = startRoutine(Rewarding());
}

nf::Routine RewardedCoinsController::Rewarding() {
    if (nf::UiRect* burst = required(sunbrust.get(), "RewardedCoinsController.sunbrust"))
        burst->gameObject().setActive(false);
    counting_ = true;
    if (nf::UiLabel* label = required(coinTxt.get(), "RewardedCoinsController.coinTxt")) label->setNumber(0);
    // Each coin is due a fixed interval after the one before, whatever the frames make of each wait.
    double due = nf::clock().gameTime;
    for (long long i = 1; PendingRewardCoins::CreditOne(); ++i) {
        play(&SoundManager::item);
        if (nf::UiLabel* label = required(coinTxt.get(), "RewardedCoinsController.coinTxt")) label->setNumber(i);
        due += coinInterval;
        co_await nf::seconds(float(due - nf::clock().gameTime));
    }
    counting_ = false;
    play(&SoundManager::rewarded);
    if (nf::UiRect* burst = required(sunbrust.get(), "RewardedCoinsController.sunbrust"))
        burst->gameObject().setActive(true);
    for (float t = 0; t < sunburstSeconds;) {
        const float step = nf::Time::deltaTime();
        t += step;
        if (nf::UiRect* burst = required(sunbrust.get(), "RewardedCoinsController.sunbrust"))
            burst->transform().setLocalRotation(burst->transform().localRotation() + step * sunburstSpeed);
        co_await nf::nextFrame();
    }
    gameObject().setActive(false);
}

// Hidden in the middle of a count (a game started, the scene left): the rest goes in at once. Quitting, the
// screen's quit hook has done that already.
void RewardedCoinsController::onDisable() {
    if (counting_ && !nf::World::current().quitting()) PendingRewardCoins::CreditAll();
    counting_ = false;
}
