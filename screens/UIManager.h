// The main game screen: the menu with its Play button and settings, the in-game display with the boost-up
// buttons, the revive offer with its count-down, the game-over panel with the daily reward, and the coin-reward
// pop-up. It polls the services every frame.
// - The board's menu has no refresh button (pieces are drawn with getWeaponBtn only), so there is no
//   refreshWeaponBtn for Play to hide.
// - "Best: N" shows in every game, the first one included: a restarted game shows it, and the first game should
//   look the same.
#pragma once
#include <string>
#include <string_view>

#include "ads/RewardedVideoClient.h"
#include "core/StaticEvent.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"
#include "gameplay/GameState.h"
#include "items/ItemGame.h"

class NewBestCelebration;
class RewardedCoinsController;
class Toast;

namespace nf {
class Animator;
class UiButton;
class UiImage;
class UiLabel;
class UiRawImage;
class UiRect;
}  // namespace nf

class UIManager : public nf::Behaviour<UIManager>, public RewardedVideoClient, public CoinCounter {
public:
    static inline nf::Ref<UIManager> Instance;
    // Seconds from collecting the daily reward to the pop-up that counts it in.
    static constexpr float rewardShowDelay = 0.5f;

    // The screen's objects, set by the scene.
    nf::ObjectHandle gameplayUI;
    nf::Ref<nf::UiLabel> scoreTxt;
    nf::Ref<nf::UiLabel> coinsTxt;
    nf::Ref<nf::UiLabel> missileTxt;
    nf::Ref<nf::UiLabel> bombTxt;
    nf::Ref<nf::UiLabel> laserTxt;
    nf::ObjectHandle reviveUI;
    // Its fill amount is the share of the revive time still left.
    nf::Ref<nf::UiImage> reviveCoverImg;
    // Shown from the Revive press until the video comes or the offer ends, over the emptied field; its ring's
    // fill goes round once a second.
    nf::ObjectHandle reviveLoading;
    nf::Ref<nf::UiImage> reviveLoadingRing;
    nf::ObjectHandle getWeaponBtn;
    nf::ObjectHandle gameOverUI;
    // The lost game's score, large on the game-over panel.
    nf::Ref<nf::UiLabel> gameOverScoreTxt;
    // "New best!" on the panel, shown and celebrated when the game went past the best score it started with.
    nf::Ref<NewBestCelebration> newBest;
    nf::Ref<nf::UiLabel> bestScoreTxt;
    nf::ObjectHandle gameName;
    nf::Ref<nf::UiRawImage> shareImage;
    // Usable exactly while the reward is due.
    nf::Ref<nf::UiButton> dailyRewardBtn;
    // "Grap" while the reward is due, else the time left as hours:minutes:seconds.
    nf::Ref<nf::UiLabel> dailyRewardTxt;
    nf::ObjectHandle watchAdForCoinsBtn;
    nf::ObjectHandle playBtn;
    nf::ObjectHandle restartBtn;
    // Back to the menu and its board, from the game-over panel.
    nf::ObjectHandle menuBtn;
    nf::ObjectHandle shareBtn;
    // The two faces of the sound toggle: one shows while the sound is on, the other while it is muted.
    nf::ObjectHandle soundOnBtn;
    nf::ObjectHandle soundOffBtn;
    nf::ObjectHandle topInfo;
    // The bar with the settings button, and the settings panel, each moved in and out by its clips.
    nf::Ref<nf::Animator> servicesUIAnim;
    nf::Ref<nf::Animator> settingUIAnim;
    std::string servicesUI_Show = "servicesUI_Show";
    std::string servicesUI_Hide = "servicesUI_Hide";
    std::string settingUI_Show = "settingUI_Show";
    std::string settingUi_Hide = "settingUi_Hide";
    nf::Ref<RewardedCoinsController> rewardCoinsControl;
    // The Upgrade and Character buttons and the coin balance: offered on the menu and on the game-over panel,
    // put away in a game.
    nf::ObjectHandle shopBar;
    nf::Ref<nf::UiLabel> shopCoinsTxt;
    // Short notices of what a button did that shows nothing by itself (Share, Rate us, Community).
    nf::Ref<Toast> toast;
    // The coin icon of the in-game display, where collected coins fly to.
    nf::Ref<nf::UiRect> coinImgTrans;

    // Where the coin icon sits, in world units.
    nf::Vec2 GetCoinImgWorldPos() const override;
    void PlayButtonSound();
    // Grants the coins at once (kept pending in the store) and counts them in on the pop-up after delay seconds.
    void StartReward(float delay, int coins);

    // Button handlers.
    void PlayBtn();
    void RestartBtn(float delay);
    // Loads the game scene showing the menu: the next game fires what is then put on the board.
    void MenuBtn(float delay);
    void UpgradeBtn();
    void CharacterBtn();
    void MissileBtn();
    void BombBtn();
    void LaserBtn();
    void ReviveBtn();
    void SkipBtn();
    void WatchAdForCoinsBtn();
    void DailyRewardBtn();
    void ToggleSound();
    void ShareBtn();
    void RateAppBtn();
    void FacebookBtn();
    void SettingBtn();
    void BackBtn();

    // A short notice over the screen (see Toast).
    void ShowToast(std::string_view text);
    // Play is offered on the menu once a weapon piece lies on the board.
    void CheckWeapon();
    void ShowGameOverUI();
    void UpdateMuteButtons();
    // The settings panel is on the screen, or sliding in.
    bool SettingsShown() const;

    // What a rewarded video asked for by this screen earns, when it ends.
    nf::ObjectHandle RewardedVideoClientObject() const override;
    bool IsReviving() const override;
    void ContinueGame() override;
    void EndGame() override;
    void RewardCoins(float delay, int coins) override;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    void GameManager_GameStateChanged(GameState state);
    void ShowLabels();
    void ShowDailyReward();
    nf::Routine ReviveCountDown();
    nf::Routine ReviveLoading();
    // The pop-up shown after delay seconds, counting in what is pending.
    void CountInReward(float delay);
    nf::Routine RewardAfter(float delay);
    // Ends any reward on its way or being counted; what it had not counted yet is credited at once.
    void EndReward();

    StaticEvent<GameState>::Token stateChanged_ = 0;
    nf::RoutineHandle countDown_;
    nf::RoutineHandle loading_;
    nf::RoutineHandle rewardDelay_;
    // The remaining time last shown on the daily label, in whole seconds.
    long long dailyShown_ = -1;
};
