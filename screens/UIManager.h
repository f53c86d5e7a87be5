// The main game screen: the menu with its Play button, the in-game display with the boost-up buttons,
// the revive offer with its count-down and the game-over panel. It polls the services every frame.
#pragma once
#include "ads/RewardedVideoClient.h"
#include "core/StaticEvent.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"
#include "gameplay/GameState.h"

namespace nf {
class UiImage;
class UiLabel;
class UiRawImage;
class UiRect;
}  // namespace nf

class UIManager : public nf::Behaviour<UIManager>, public RewardedVideoClient {
public:
    static inline nf::Ref<UIManager> Instance;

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
    nf::ObjectHandle getWeaponBtn;
    nf::ObjectHandle gameOverUI;
    nf::Ref<nf::UiLabel> bestScoreTxt;
    nf::ObjectHandle gameName;
    nf::Ref<nf::UiRawImage> shareImage;
    nf::ObjectHandle playBtn;
    nf::ObjectHandle restartBtn;
    nf::ObjectHandle topInfo;
    // The Upgrade and Character buttons: offered on the menu and on the game-over panel, put away in a game.
    nf::ObjectHandle shopBar;
    // The coin icon of the in-game display, where collected coins fly to.
    nf::Ref<nf::UiRect> coinImgTrans;

    // Where the coin icon sits, in world units.
    nf::Vec2 GetCoinImgWorldPos() const;
    void PlayButtonSound();

    // Button handlers.
    void PlayBtn();
    void RestartBtn(float delay);
    void UpgradeBtn();
    void CharacterBtn();
    void MissileBtn();
    void BombBtn();
    void LaserBtn();
    void ReviveBtn();
    void SkipBtn();

    // Play is offered on the menu once a weapon piece lies on the board.
    void CheckWeapon();
    void ShowGameOverUI();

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

private:
    void GameManager_GameStateChanged(GameState state);
    void ShowLabels();
    nf::Routine ReviveCountDown();

    StaticEvent<GameState>::Token stateChanged_ = 0;
    nf::RoutineHandle countDown_;
};
