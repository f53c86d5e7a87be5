// The controller of one game, from the menu to the game over: its state and tuning, the spawn band above
// the screen, the ball waves and the difficulty ramp, the object pools, and the entry points for bullets,
// effects, pick-ups and scene loads. One lives on the game scene; a newer one replaces an older one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Session.h"
#include "core/StaticEvent.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "gameplay/BallNumberConfig.h"
#include "gameplay/GameState.h"
#include "gameplay/LastGame.h"
#include "gameplay/ObjectPool.h"
#include "items/ItemGame.h"

class BallController;
class BoostUpController;
class BulletController;
class ItemController;

class GameManager : public nf::Behaviour<GameManager>, public ItemGame {
public:
    static inline nf::Ref<GameManager> Instance;
    static inline StaticEvent<GameState> GameStateChanged;
    // Set by every game over; while set, every load of the game scene starts playing at once. Only the Menu
    // button of the game-over panel clears it, to show the menu and its board again.
    static bool& isRestart() { return Session::get<LastGame>().isRestart; }
    // The weapons of the latest game that was played, so that a game restarted without the menu keeps them.
    static std::vector<nf::ObjectHandle>& lastGameWeapons() { return Session::get<LastGame>().weapons; }

    // Tuning.
    float minBallScale = 0.3f;
    float originalBallFallingSpeed = 1.5f;
    float maxBallFallingSpeed = 15;
    float ballFallingSpeedIncreaseFactor = 1;
    int scoreToIncreaseBallFallingSpeed = 500;
    float ballExplodeScaleUpFactor = 3;
    float ballExplodeScaleUpTime = 0.5f;
    float missileMovingSpeed = 30;
    float bombMovingSpeed = 5;
    float laserMovingSpeed = 25;
    float doubleGunsTime = 10;
    float tripleGunsTime = 5;
    float reviveCountDownTime = 4;
    float coinFequency = 0.1f;
    float hiddenGunsFrequency = 0.1f;
    float boostUpFrequency = 0;
    std::vector<BallNumberConfig> ballNumberConfig;
    // How many of each the busiest moment of a game holds at once, built with the scene so that play never
    // builds objects mid-frame (the scene sets them; none by default). Beyond these, pools grow.
    int ballsAtOnce = 0;
    int bulletsPerWeaponAtOnce = 0;
    int hitEffectsAtOnce = 0;
    int ballEffectsAtOnce = 0;
    int coinsAtOnce = 0;
    int hiddenGunsItemsAtOnce = 0;
    int boostUpItemsAtOnce = 0;  // of each of the missile, bomb and laser pick-ups
    // Ball tints from the easiest numbers to the toughest (see BallController::ColorFor).
    std::vector<nf::Color> ballColors;

    // Templates, set by the scene.
    const nf::GameObject* ballPrefab = nullptr;
    const nf::GameObject* bulletExplodePrefab = nullptr;
    const nf::GameObject* ballExplodeParticlePrefab = nullptr;
    const nf::GameObject* coinPrefab = nullptr;
    const nf::GameObject* missileItemPrefab = nullptr;
    const nf::GameObject* bombItemPrefab = nullptr;
    const nf::GameObject* laserItemPrefab = nullptr;
    const nf::GameObject* hiddenGunsItemPrefab = nullptr;
    const nf::GameObject* missilePrefab = nullptr;
    const nf::GameObject* bombPrefab = nullptr;
    const nf::GameObject* laserPrefab = nullptr;

    // The weapons this game fires, indexed by bullet type. They flow one way: the scene gives the first list,
    // the merge board's pieces replace it when a game is started from the menu ("ConfigBullet"), and each game
    // played leaves its list in lastGameWeapons() for a restarted one.
    const std::vector<const nf::GameObject*>& BulletPrefabs() const { return bulletPrefabs; }
    void SetBulletPrefabs(std::vector<const nf::GameObject*> weapons) { bulletPrefabs = std::move(weapons); }

    // Run-time state.
    bool IsContinue() const { return isContinue; }
    GameState GetGameState() const { return gameState; }
    float leftPoint = 0;
    float rightPoint = 0;
    float yPos = 0;
    float currentBallFallingSpeed = 0;

    // The three boost-up weapon objects made by PrepareGame, inactive until launched.
    nf::Ref<BoostUpController> missileControl;
    nf::Ref<BoostUpController> bombControl;
    nf::Ref<BoostUpController> laserControl;

    void PrepareGame();
    void PlayingGame();
    void Revive();
    void GameOver();
    void SetContinueGame();
    void LoadScene(const std::string& sceneName, float delay);
    // The last lost game's screenshot as the capture kept it in memory, at the size the game-over panel shows
    // it; none (and one log line) before the first, or when it could not be kept.
    std::shared_ptr<const nf::Texture> LoadedScrenshot() const;

    // Pools: each returns an inactive object.
    BallController* GetBallControl();
    BulletController* GetBulletControl(int bulletIndex);
    nf::ParticleSystem* GetBulletExplode();
    nf::ParticleSystem* GetBallExplodeParticle();
    ItemController* GetCoinItem();
    ItemController* GetHiddenGunsItem();
    ItemController* GetMissileItem();
    ItemController* GetBombItem();
    ItemController* GetLaserItem();

    void FireBullet(int bulletIndex, nf::Vec2 position, nf::Vec2 movingDirection) override;
    bool IsReviving() const override { return gameState == GameState::Revive; }
    float BoostUpSpeed(BoostUpType type) const override;
    std::optional<float> BottomLine() const override;
    void PlayBulletExplore(nf::Vec2 position, nf::Vec2 lookdir);
    void PlayBallExplode(nf::Vec2 position);
    // A destroyed ball may drop extra guns or a boost-up pick-up where it was.
    void CreateBoostUp(nf::Vec2 pos);
    // Launch one weapon from the stock at pos (the cannon's position). Refused, leaving the stock as it is,
    // while that kind's weapon is still in flight or when none is in stock; the game state is not tested.
    void CreateMissile(nf::Vec2 pos);
    void CreateBomb(nf::Vec2 pos);
    void CreateLaser(nf::Vec2 pos);

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Every ball waiting above the screen or falling, for the ramp and for tests.
    const std::vector<nf::Ref<BallController>>& listBallControl() const { return balls_.list(); }
    const std::vector<nf::Ref<BulletController>>& listBulletControl() const { return bullets_.list(); }

private:
    void SetGameState(GameState state);
    void ChooseNumber(BallController& ball, float spawnValue);
    nf::Routine CreateBalls();
    nf::Routine IncreaseBallFallingSpeed();
    nf::Routine LoadingScene(std::string sceneName, float delay);
    nf::Routine PlayEffectFor(nf::Ref<nf::ParticleSystem> effect);
    bool SpotTaken(nf::Vec2 at, float radius) const;
    void RaiseFallingSpeed();
    void ReserveBullets();

    std::vector<const nf::GameObject*> bulletPrefabs;
    GameState gameState = GameState::GameOver;
    bool isContinue = false;
    // The difficulty ramp raises the speed once per multiple of the period the score reaches.
    int rampMultiplesApplied = 0;

    ObjectPool<BallController> balls_;
    ObjectPool<BulletController> bullets_;
    ObjectPool<nf::ParticleSystem> bulletExplodes_;
    ObjectPool<nf::ParticleSystem> ballExplodes_;
    ObjectPool<ItemController> coins_;
    ObjectPool<ItemController> hiddenGunsItems_;
    ObjectPool<ItemController> missileItems_;
    ObjectPool<ItemController> bombItems_;
    ObjectPool<ItemController> laserItems_;
};
