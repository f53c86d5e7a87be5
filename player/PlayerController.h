// The cannon at the bottom of the play field: wears the selected character, follows the player's drag, fires
// a volley of every weapon on the merge board every 0.4 s, and takes extra guns from pick-ups.
#pragma once
#include <cstdint>

#include "core/IEventListener.h"
#include "core/StaticEvent.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"
#include "gameplay/Cannon.h"
#include "gameplay/GameState.h"
#include "player/PlayerState.h"

class GameManager;

namespace nf {
class GameObject;
class PolygonCollider;
class SpriteRenderer;
}  // namespace nf

class PlayerController : public nf::Behaviour<PlayerController>, public IEventListener, public Cannon {
public:
    static inline nf::Ref<PlayerController> Instance;
    // Raised on every change of the cannon's state.
    static inline StaticEvent<PlayerState> PlayerStateChanged;

    static constexpr float volleyInterval = 0.4f;
    // Where weapon i of n leaves the muzzle, sideways along the gun in world units: side by side, so that every
    // weapon on the board can be seen in the volley rather than hidden behind the biggest one.
    static float WeaponOffset(int weapon, int weapons);
    // Chance that an extra-guns pick-up gives three guns rather than two.
    static constexpr double tripleGunsChance = 0.2;

    // The lowest and highest world y a drag moves the cannon to. Balls and pick-ups below the lowest are past it.
    float limitBottom = -20;
    float limitTop = -5;
    float BottomLine() const override { return limitBottom; }
    // Set by the scene: the gun that fires alone, and the pair that takes over with extra guns.
    nf::ObjectHandle centerGun;
    nf::ObjectHandle leftGun;
    nf::ObjectHandle rightGun;
    // The sideways bounds, worked out at prepare from the screen and the body's width.
    float limitLeft = 0;
    float limitRight = 0;

    PlayerState GetPlayerState() const { return playerState; }
    // Guns in use: 1, or 2 or 3 while an extra-guns period runs.
    int GetGunCount() const { return gunCount; }

    // Moves the cannon by delta in world units, kept within its four limits like a drag; only during play.
    void SteerBy(nf::Vec2 delta);

    void GameManager_GameStateChanged(GameState state);
    void OnEvent(const std::string& eventName, const EventData& data) override;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(nf::Collider& other) override;
    void onDisable() override;
    void onDestroy() override;

private:
    void SetPlayerState(PlayerState state);
    void PlayerPrepare();
    void PlayerLiving();
    void PlayerDie();
    void EndExtraGuns();
    void DressAsSelectedCharacter();
    void WearLook(const nf::SpriteRenderer& look);
    void ShowBody(bool shown);
    void ShowGuns();
    void FireVolley(GameManager& game, const nf::GameObject& gun, float halfGunHeight);
    void Drag();
    void MoveWithinLimits(nf::Vec2 to);
    void ConfigBullet();
    nf::Routine FireBullets();
    nf::Routine SetGuncount();

    PlayerState playerState = PlayerState::Die;
    nf::Ref<nf::SpriteRenderer> spRender;
    nf::Ref<nf::PolygonCollider> polyCollider;
    nf::Ref<nf::SpriteRenderer> centerGunRender;
    nf::Vec2 firstPos;
    int gunCount = 1;
    bool allowMove = false;
    std::uint64_t lastDragFrame = 0;
    nf::RoutineHandle volleys_;
    nf::RoutineHandle extraGuns_;
    StaticEvent<GameState>::Token gameStateToken_ = 0;
};
