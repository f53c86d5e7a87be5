#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/SingleInstance.h"
#include "core/EventManager.h"
#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "gameplay/GameManager.h"
#include "items/ItemController.h"
#include "merge/GameController.h"
#include "merge/Item.h"
#include "merge/Slot.h"
#include "merge/Utils.h"
#include "player/Wardrobe.h"

// ---- lifecycle -----------------------------------------------------------------------------------

// A newer cannon replaces an older one.
void PlayerController::awake() {
    ClaimInstance(Instance, *this, InstancePolicy::NewerReplacesOlder);
    Published<Cannon>::publish(*this, gameObject());
}

void PlayerController::onEnable() {
    gameStateToken_ = GameManager::GameStateChanged.add([this](GameState state) { GameManager_GameStateChanged(state); });
}

void PlayerController::start() { EventManager::RegisterEvent("PlayerController", this); }

void PlayerController::onDisable() { GameManager::GameStateChanged.remove(gameStateToken_); }

void PlayerController::onDestroy() {
    ReleaseInstance(Instance, *this);
}

// ---- states --------------------------------------------------------------------------------------

void PlayerController::SetPlayerState(PlayerState state) {
    if (state == playerState) return;
    playerState = state;
    PlayerStateChanged.raise(state);
}

void PlayerController::GameManager_GameStateChanged(GameState state) {
    switch (state) {
        case GameState::Prepare: PlayerPrepare(); break;
        case GameState::Playing: PlayerLiving(); break;
        case GameState::Revive: PlayerDie(); break;
        case GameState::GameOver: break;
    }
}

void PlayerController::PlayerPrepare() {
    SetPlayerState(PlayerState::Prepare);
    const nf::Transform& t = transform();
    spRender = t.childCount() > 0 ? t.child(0)->gameObject().getComponentInChildren<nf::SpriteRenderer>(true) : nullptr;
    polyCollider = getComponent<nf::PolygonCollider>();
    nf::GameObject* gun = centerGun.get();
    // Without the centre gun's picture the cannon cannot tell where its shots leave: it would fire nothing.
    centerGunRender = required(gun ? gun->getComponent<nf::SpriteRenderer>() : nullptr, "the cannon's centre gun");
    DressAsSelectedCharacter();
    ShowBody(false);

    // The body stays whole on screen at either side; the bounds mirror each other about x = 0.
    nf::Camera* camera = nf::Camera::main();
    if (!camera || !spRender) return;
    float left = camera->screenToWorld({0, 0}).x;
    float halfWidth = spRender->bounds().width * 0.5f;
    limitLeft = left + halfWidth;
    limitRight = std::abs(left) - halfWidth;
}

void PlayerController::DressAsSelectedCharacter() {
    const Wardrobe* characters = requiredInstance(Published<Wardrobe>::get());
    const nf::GameObject* character = characters ? characters->SelectedCharacter() : nullptr;
    if (!character) return;
    if (const auto* look = character->getComponent<nf::SpriteRenderer>()) WearLook(*look);
    if (const auto* outline = character->getComponent<nf::PolygonCollider>(); outline && polyCollider) {
        polyCollider->points = outline->points;
        polyCollider->shapeChanged();
    }
}

// A renderer takes another's picture only by being copied from it, so the body wears a copy of the
// character's renderer on an object of its own under the first child, drawn in the old one's place.
void PlayerController::WearLook(const nf::SpriteRenderer& look) {
    nf::SpriteRenderer* worn = spRender.get();
    if (!worn || (worn->art() == look.art() && worn->size() == look.size())) return;
    nf::GameObject& body = transform().child(0)->gameObject();
    if (&worn->gameObject() == &body) return;
    const int order = worn->sortingOrder;
    nf::World& world = nf::World::current();
    world.destroyImmediate(worn->gameObject());
    nf::SpriteRenderer& copy = world.create("look", &body).addComponent<nf::SpriteRenderer>(look);
    copy.sortingOrder = order;
    spRender = &copy;
}

void PlayerController::PlayerLiving() {
    SetPlayerState(PlayerState::Living);
    EndExtraGuns();
    ShowBody(true);
    stopRoutine(volleys_);
    volleys_ = startRoutine(FireBullets());
}

void PlayerController::PlayerDie() {
    SetPlayerState(PlayerState::Die);
    EndExtraGuns();
    ShowBody(false);
}

// Extra guns do not outlast a revive: a period left over from before it must not cut short one won after it.
void PlayerController::EndExtraGuns() {
    stopRoutine(extraGuns_);
    gunCount = 1;
}

void PlayerController::ShowBody(bool shown) {
    if (nf::SpriteRenderer* body = spRender.get()) body->setEnabled(shown);
    for (const nf::ObjectHandle& gun : {centerGun, leftGun, rightGun})
        if (nf::GameObject* g = gun.get()) g->setActive(shown);
}

// ---- drag ----------------------------------------------------------------------------------------

void PlayerController::update() { Drag(); }

// The cannon follows the finger by the finger's own movement, wherever the press began off the interface.
void PlayerController::Drag() {
    GameManager* game = requiredInstance(GameManager::Instance);
    if (!game || game->GetGameState() != GameState::Playing) {
        // A finger held through a revive must not yank the cannon by all it moved meanwhile.
        allowMove = false;
        return;
    }
    // Nor one held through a pause, in which this hook missed frames.
    const std::uint64_t frame = nf::Time::frameCount();
    if (frame != lastDragFrame + 1) allowMove = false;
    lastDragFrame = frame;
    const nf::Input& input = nf::Input::current();
    nf::Camera* camera = nf::Camera::main();
    if (!camera) return;
    if (input.pointerPressed()) {
        allowMove = false;
        if (nf::Canvas::current().pressStartedOnUi()) return;
        allowMove = true;
        firstPos = camera->screenToWorld(input.pointerPosition());
    } else if (input.pointerHeld() && allowMove) {
        nf::Vec2 p = camera->screenToWorld(input.pointerPosition());
        MoveWithinLimits(transform().position() + (p - firstPos));
        firstPos = p;
    }
}

void PlayerController::MoveWithinLimits(nf::Vec2 to) {
    transform().setPosition({nf::within(to.x, limitLeft, limitRight), nf::within(to.y, limitBottom, limitTop)});
}

void PlayerController::SteerBy(nf::Vec2 delta) {
    const GameManager* game = requiredInstance(GameManager::Instance);
    if (!game || game->GetGameState() != GameState::Playing) return;
    MoveWithinLimits(transform().position() + delta);
}

// ---- volleys -------------------------------------------------------------------------------------

void PlayerController::ShowGuns() {
    nf::GameObject* center = required(centerGun.get(), "PlayerController.centerGun");
    nf::GameObject* left = required(leftGun.get(), "PlayerController.leftGun");
    nf::GameObject* right = required(rightGun.get(), "PlayerController.rightGun");
    if (center) center->setActive(gunCount != 2);
    if (left) left->setActive(gunCount != 1);
    if (right) right->setActive(gunCount != 1);
}

// Every shown gun fires the same spread along its own up direction: straight ahead and about 11.3° to either
// side, once per weapon; the turned side guns fan the spreads of two or three guns out wider.
void PlayerController::FireVolley(GameManager& game, const nf::GameObject& gun, float halfGunHeight) {
    const float turn = gun.transform().rotation();
    const nf::Vec2 ahead = nf::Vec2{0, 1}.rotated(turn);
    const nf::Vec2 leftward = nf::Vec2{-0.2f, 1}.rotated(turn);
    const nf::Vec2 rightward = nf::Vec2{0.2f, 1}.rotated(turn);
    const nf::Vec2 across = nf::Vec2{1, 0}.rotated(turn);
    const nf::Vec2 muzzle = gun.transform().position() + ahead * halfGunHeight;
    const int types = int(game.BulletPrefabs().size());
    for (int i = 0; i < types; ++i) {
        const nf::Vec2 from = muzzle + across * WeaponOffset(i, types);
        game.FireBullet(i, from, ahead);
        game.FireBullet(i, from, leftward);
        game.FireBullet(i, from, rightward);
    }
}

float PlayerController::WeaponOffset(int weapon, int weapons) {
    if (weapons <= 1) return 0;
    // About a bullet apart, but never wider than the cannon itself.
    const float width = std::min(0.28f * float(weapons - 1), 1.2f);
    return -width / 2 + width * float(weapon) / float(weapons - 1);
}

nf::Routine PlayerController::FireBullets() {
    while (playerState == PlayerState::Living) {
        ShowGuns();
        GameManager* game = requiredInstance(GameManager::Instance);
        const nf::SpriteRenderer* gunLook = centerGunRender.get();
        if (game && gunLook) {
            const float halfGunHeight = gunLook->bounds().height * 0.5f;
            for (const nf::ObjectHandle& gun : {centerGun, leftGun, rightGun})
                if (const nf::GameObject* g = gun.get(); g && g->activeSelf()) FireVolley(*game, *g, halfGunHeight);
        }
        co_await nf::seconds(volleyInterval);
    }
}

// ---- extra guns ----------------------------------------------------------------------------------

void PlayerController::onTriggerEnter(nf::Collider& other) {
    const nf::GameObject& touched = other.gameObject();
    if (!touched.compareTag("Item")) return;
    const ItemController* item = touched.getComponent<ItemController>();
    if (!item || item->itemType == ItemType::COIN) return;
    if (GameManager* game = requiredInstance(GameManager::Instance))
        game->PlayBallExplode(touched.transform().position());
    // One period at a time: a pick-up while extra guns run neither lengthens nor upgrades them.
    if (item->itemType == ItemType::HIDDEN_GUNS && gunCount == 1) extraGuns_ = startRoutine(SetGuncount());
}

nf::Routine PlayerController::SetGuncount() {
    const double r = nf::random().value();
    GameManager* game = requiredInstance(GameManager::Instance);
    const bool triple = r >= 0 && r <= tripleGunsChance;
    gunCount = triple ? 3 : 2;
    co_await nf::seconds(game ? (triple ? game->tripleGunsTime : game->doubleGunsTime) : 0);
    gunCount = 1;
}

// ---- bullet types from the merge board -----------------------------------------------------------

void PlayerController::OnEvent(const std::string&, const EventData& data) {
    const std::string* what = eventString(data);
    if (what && *what == "ConfigBullet") ConfigBullet();
}

// Bullet type 0 is the weapon of the first occupied cell in cell order, type 1 that of the second, and so on.
// The board is the one owner of which weapons there are; the game only receives the list.
void PlayerController::ConfigBullet() {
    GameManager* game = requiredInstance(GameManager::Instance);
    if (!game) return;
    std::vector<const nf::GameObject*> bullets;
    if (const GameController* board = requiredInstance(GameController::instance))
        for (const auto& [id, cell] : board->SlotDictionary()) {
            const Slot* slot = cell.get();
            if (!slot || slot->state == SlotState::Empty) continue;
            nf::Log::info(std::to_string(slot->index) + "->" + std::to_string(slot->id));
            const Item* piece = slot->currentItem.get();
            // A piece outside the catalogue has been reported by the lookup; it fires nothing rather than a gap.
            if (const nf::GameObject* bullet = piece ? Utils::GetObjById(piece->index, piece->id) : nullptr)
                bullets.push_back(bullet);
        }
    game->SetBulletPrefabs(std::move(bullets));
}
