#include "screens/UpgradeController.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

#include "core/Miswired.h"
#include "core/SingleInstance.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "services/DataController.h"
#include "screens/UpgradePrice.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::SoundManager;

namespace {

// Formatted on the stack: the label compares before it copies, so an unchanged level costs nothing.
void showLevel(const nf::Ref<nf::UiLabel>& label, std::string_view what, int level) {
    nf::UiLabel* l = required(label.get(), what);
    if (!l) return;
    constexpr std::string_view prefix = "LEVEL: ";
    char text[32];
    prefix.copy(text, prefix.size());
    char* end = std::to_chars(text + prefix.size(), text + sizeof text, level).ptr;
    l->setText(std::string_view(text, std::size_t(end - text)));
}

void showPrice(const nf::Ref<nf::UiLabel>& label, std::string_view what, std::int64_t price) {
    if (nf::UiLabel* l = required(label.get(), what)) l->setNumber(price);
}

void usableWhen(const nf::Ref<nf::UiButton>& button, std::string_view what, bool usable) {
    if (nf::UiButton* b = required(button.get(), what)) b->setInteractable(usable);
}

// "now → next" with the unit after each; at the top level only the value that stays.
void showGain(const nf::Ref<nf::UiLabel>& label, std::string_view field, const char* what, float now, float next,
              bool atTop, const char* unit) {
    nf::UiLabel* l = required(label.get(), field);
    if (!l) return;
    char text[96];
    if (atTop)
        std::snprintf(text, sizeof text, "%s %.4g%s, the top level", what, double(now), unit);
    else
        std::snprintf(text, sizeof text, "%s %.4g%s \u2192 %.4g%s", what, double(now), unit, double(next), unit);
    l->setText(text);
}

void playSound(SoundManager::Sound SoundManager::*which) {
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->*which);
}

// The balance may not cover the price when a handler is called without its button; the coins saturate then.
int chargeOf(std::int64_t price) {
    return int(std::clamp<std::int64_t>(price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Below the top level: the new level and the lowered balance are written together, the level first, then
// the next level costs twice as much.
void buy(int level, int top, std::string_view levelKey, std::int64_t& price) {
    if (level >= top) return;
    playSound(&SoundManager::unlock);
    const std::pair<std::string_view, nf::Store::Value> raised{levelKey, DataController::LevelAfter(level, 1)};
    if (CoinManager* coins = requiredInstance(CoinManager::Instance))
        coins->RemoveCoins(chargeOf(price), raised);
    else
        nf::Runtime::current().store.setMany({&raised, 1});
    price = UpgradePrice::Doubled(price, 1);
}

}  // namespace

void UpgradeController::awake() {
    ClaimInstance(Instance, *this, InstancePolicy::NewerReplacesOlder);
}

void UpgradeController::onDestroy() {
    ReleaseInstance(Instance, *this);
}

// Each level bought doubled the price, so a level of two billion costs as much as 64 bits can say, at once.
void UpgradeController::start() {
    nf::Time::setTargetFrameRate(60);
    SSUpgradePrice = UpgradePrice::OfNextLevel(SSUpgradePrice, DataController::Get_SS_Level());
    BPUpgradePrice = UpgradePrice::OfNextLevel(BPUpgradePrice, DataController::Get_BP_Level());
}

void UpgradeController::update() {
    const CoinManager* coins = requiredInstance(CoinManager::Instance);
    const int balance = coins ? coins->Coins() : 0;
    if (nf::UiLabel* l = required(coinTxt.get(), "UpgradeController.coinTxt")) l->setNumber(balance);
    showPrice(SSUpgradePriceTxt, "UpgradeController.SSUpgradePriceTxt", SSUpgradePrice);
    showPrice(BPUpgradePriceTxt, "UpgradeController.BPUpgradePriceTxt", BPUpgradePrice);
    const int ss = DataController::Get_SS_Level(), bp = DataController::Get_BP_Level();
    showLevel(SS_LevelTxt, "UpgradeController.SS_LevelTxt", ss);
    showLevel(BP_LevelTxt, "UpgradeController.BP_LevelTxt", bp);
    // Strictly more than the price: a balance that only equals it is not enough.
    usableWhen(SS_UpgradeBtn, "UpgradeController.SS_UpgradeBtn", balance > SSUpgradePrice);
    usableWhen(BP_UpgradeBtn, "UpgradeController.BP_UpgradeBtn", balance > BPUpgradePrice);
    ShowGains(ss, bp);
}

void UpgradeController::ShowGains(int ssLevel, int bpLevel) {
    if (gainsShown_ && ssLevel == shownSSLevel_ && bpLevel == shownBPLevel_) return;
    gainsShown_ = true;
    shownSSLevel_ = ssLevel;
    shownBPLevel_ = bpLevel;
    showGain(SS_GainTxt, "UpgradeController.SS_GainTxt", "interval", DataController::ShootingWaitTimeAt(ssLevel),
             DataController::ShootingWaitTimeAt(ssLevel + 1), ssLevel >= DataController::Max_SS_Level, " s");
    showGain(BP_GainTxt, "UpgradeController.BP_GainTxt", "speed", DataController::BulletSpeedAt(bpLevel),
             DataController::BulletSpeedAt(bpLevel + 1), bpLevel >= DataController::Max_BP_Level, "");
}

void UpgradeController::Upgrade_SS() {
    buy(DataController::Get_SS_Level(), DataController::Max_SS_Level, DataController::SS_Level_PPK, SSUpgradePrice);
}

void UpgradeController::Upgrade_BP() {
    buy(DataController::Get_BP_Level(), DataController::Max_BP_Level, DataController::BP_Level_PPK, BPUpgradePrice);
}

void UpgradeController::BackBtn() {
    playSound(&SoundManager::button);
    nf::World::current().loadScene("Gameplay");
}
