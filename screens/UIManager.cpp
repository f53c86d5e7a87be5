#include "screens/UIManager.h"

#include <charconv>
#include <string_view>

#include "core/Miswired.h"
#include "core/SingleInstance.h"
#include "core/EventManager.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "gameplay/GameManager.h"
#include "items/ItemsManager.h"
#include "merge/GameController.h"
#include "merge/Slot.h"
#include "player/PlayerController.h"
#include "screens/RewardedCoinsController.h"
#include "screens/ScreenObjects.h"
#include "services/CoinManager.h"
#include "services/ScoreManager.h"
#include "services/PendingRewardCoins.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::ScoreManager;
using ZuvedeviRarav::SoundManager;

using screen::show;

namespace {

void showNumber(const nf::Ref<nf::UiLabel>& label, std::string_view what, long long value) {
    if (nf::UiLabel* l = required(label.get(), what)) l->setNumber(value);
}

// Formatted on the stack: the label compares before it copies, so an unchanged best score costs nothing.
void showBest(const nf::Ref<nf::UiLabel>& label, std::string_view what, int best) {
    nf::UiLabel* l = required(label.get(), what);
    if (!l) return;
    constexpr std::string_view prefix = "Best: ";
    char text[32];
    prefix.copy(text, prefix.size());
    char* end = std::to_chars(text + prefix.size(), text + sizeof text, best).ptr;
    l->setText(std::string_view(text, std::size_t(end - text)));
}

// The cannon's position, where the boost-up weapons start from.
nf::Vec2 cannonPosition() {
    PlayerController* player = requiredInstance(PlayerController::Instance);
    return player ? player->transform().position() : nf::Vec2{};
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------------

void UIManager::awake() {
    ClaimInstance(Instance, *this, InstancePolicy::NewerReplacesOlder);
    Published<CoinCounter>::publish(*this, gameObject());
}

// Destroyed at once by a newer screen, it never hears its disable hook: the subscription must not outlive it.
void UIManager::onDestroy() {
    ReleaseInstance(Instance, *this);
    if (stateChanged_) GameManager::GameStateChanged.remove(stateChanged_);
    stateChanged_ = 0;
}

void UIManager::onEnable() {
    stateChanged_ = GameManager::GameStateChanged.add([this](GameState s) { GameManager_GameStateChanged(s); });
}

void UIManager::onDisable() {
    GameManager::GameStateChanged.remove(stateChanged_);
    stateChanged_ = 0;
    // The screen goes with its scene; a reward still on its way is credited rather than lost with it. On quitting
    // that was done by the quit hook, while the services were all still there.
    stopRoutine(rewardDelay_);
    if (!nf::World::current().quitting()) ZuvedeviRarav::PendingRewardCoins::CreditAll();
}

void UIManager::onApplicationQuit() { ZuvedeviRarav::PendingRewardCoins::CreditAll(); }

// The menu as first shown after launch; a game that restarts goes straight to play and sets up its own display.
// Coins that a killed run granted but never counted are counted in now.
void UIManager::start() {
    if (ZuvedeviRarav::PendingRewardCoins::Count() > 0) CountInReward(rewardShowDelay);
    if (GameManager::isRestart()) return;
    show(gameplayUI, "UIManager.gameplayUI", false);
    show(reviveUI, "UIManager.reviveUI", false);
    show(rewardCoinsControl, "UIManager.rewardCoinsControl", false);
    show(shareImage, "UIManager.shareImage", false);
    show(bestScoreTxt, "UIManager.bestScoreTxt", false);
    show(restartBtn, "UIManager.restartBtn", false);
    show(watchAdForCoinsBtn, "UIManager.watchAdForCoinsBtn", false);
    show(dailyRewardBtn, "UIManager.dailyRewardBtn", false);
    show(shareBtn, "UIManager.shareBtn", false);
}

void UIManager::update() {
    CheckWeapon();
    UpdateMuteButtons();
    ShowLabels();
    ShowDailyReward();
}

void UIManager::ShowLabels() {
    if (ScoreManager* score = requiredInstance(ScoreManager::Instance)) {
        showNumber(scoreTxt, "UIManager.scoreTxt", score->Score);
        showBest(bestScoreTxt, "UIManager.bestScoreTxt", score->BestScore);
    }
    if (CoinManager* coins = requiredInstance(CoinManager::Instance)) {
        showNumber(coinsTxt, "UIManager.coinsTxt", coins->Coins());
        showNumber(shopCoinsTxt, "UIManager.shopCoinsTxt", coins->Coins());
    }
    if (ItemsManager* items = requiredInstance(ItemsManager::Instance)) {
        showNumber(missileTxt, "UIManager.missileTxt", items->Missiles());
        showNumber(bombTxt, "UIManager.bombTxt", items->Bombs());
        showNumber(laserTxt, "UIManager.laserTxt", items->Lasers());
    }
}

// ---- the Play button -----------------------------------------------------------------------------

// Only the menu before the first game offers Play: the pieces stay on the board, and from the revive offer or
// the game-over panel a new game must go through Restart.
void UIManager::CheckWeapon() {
    GameManager* game = requiredInstance(GameManager::Instance);
    if (!game || game->GetGameState() != GameState::Prepare) {
        show(playBtn, "UIManager.playBtn", false);
        return;
    }
    nf::GameObject* play = playBtn.get();
    if (!play || play->activeSelf()) return;
    GameController* board = requiredInstance(GameController::instance);
    if (!board) return;
    for (const auto& [id, slot] : board->SlotDictionary()) {
        if (slot && slot->transform().childCount() > 0) {
            play->setActive(true);
            return;
        }
    }
}

void UIManager::PlayBtn() {
    show(playBtn, "UIManager.playBtn", false);
    show(gameOverUI, "UIManager.gameOverUI", false);
    show(gameplayUI, "UIManager.gameplayUI", true);
    show(topInfo, "UIManager.topInfo", false);
    EventManager::FireEvent("WeaponViewCtrl", {std::string("None")});
    EventManager::FireEvent("PlayerController", {std::string("ConfigBullet")});
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->PlayingGame();
}

void UIManager::RestartBtn(float delay) {
    if (GameManager* game = requiredInstance(GameManager::Instance))
        game->LoadScene(nf::World::current().sceneName(), delay);
}

// The run is as at launch again: the new screen builds its menu, and the board comes empty with its scene.
void UIManager::MenuBtn(float delay) {
    GameManager* game = GameManager::Instance.get();
    if (!game) return;
    GameManager::isRestart() = false;
    game->LoadScene(nf::World::current().sceneName(), delay);
}

// The screens of the progress bought with coins; they lead back here.
void UIManager::UpgradeBtn() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->LoadScene("Upgrade", 0.5f);
}

void UIManager::CharacterBtn() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->LoadScene("Character", 0.5f);
}

// ---- the in-game display ---------------------------------------------------------------------------

nf::Vec2 UIManager::GetCoinImgWorldPos() const {
    const nf::UiRect* icon = coinImgTrans.get();
    const nf::Camera* camera = nf::Camera::main();
    if (!icon || !camera) return {};
    return camera->screenToWorld(icon->placement().origin);
}

void UIManager::PlayButtonSound() {
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->button);
}

void UIManager::MissileBtn() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->CreateMissile(cannonPosition());
}

void UIManager::BombBtn() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->CreateBomb(cannonPosition());
}

void UIManager::LaserBtn() {
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->CreateLaser(cannonPosition());
}

// ---- state changes -------------------------------------------------------------------------------

void UIManager::GameManager_GameStateChanged(GameState state) {
    switch (state) {
        case GameState::Prepare:
            break;
        case GameState::Playing:
            show(getWeaponBtn, "UIManager.getWeaponBtn", false);
            show(gameplayUI, "UIManager.gameplayUI", true);
            show(gameOverUI, "UIManager.gameOverUI", false);
            show(reviveUI, "UIManager.reviveUI", false);
            EndReward();
            // A game that restarts never passes the Play button, so the menu is put away here as well.
            show(topInfo, "UIManager.topInfo", false);
            show(gameName, "UIManager.gameName", false);
            show(bestScoreTxt, "UIManager.bestScoreTxt", true);
            show(shopBar, "UIManager.shopBar", false);
            break;
        case GameState::Revive:
            show(reviveUI, "UIManager.reviveUI", true);
            stopRoutine(countDown_);
            countDown_ = startRoutine(ReviveCountDown());
            break;
        case GameState::GameOver:
            // The offer is over: a count-down left running would end the game a second time.
            stopRoutine(countDown_);
            invoke([this] { ShowGameOverUI(); }, 0.5f);
            break;
    }
}
