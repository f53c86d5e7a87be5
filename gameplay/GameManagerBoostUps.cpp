// GameManager's launches of the boost-up weapons from the stock.
#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "gameplay/GameManager.h"
#include "items/BoostUpController.h"
#include "items/ItemsManager.h"

namespace {

// One object per kind, so a kind still in flight cannot be launched again; the stock is spent only on a launch.
void launch(BoostUpController* weapon, int (ItemsManager::*stock)() const, void (ItemsManager::*add)(int), nf::Vec2 pos) {
    ItemsManager* items = requiredInstance(ItemsManager::Instance);
    if (!weapon || weapon->gameObject().activeSelf() || !items || (items->*stock)() < 1) return;
    (items->*add)(-1);
    weapon->transform().setPosition(pos);
    weapon->gameObject().setActive(true);
    weapon->MoveUp();
}

}  // namespace

void GameManager::CreateMissile(nf::Vec2 pos) {
    launch(missileControl.get(), &ItemsManager::Missiles, &ItemsManager::AddMissile, pos);
}

void GameManager::CreateBomb(nf::Vec2 pos) { launch(bombControl.get(), &ItemsManager::Bombs, &ItemsManager::AddBomb, pos); }

void GameManager::CreateLaser(nf::Vec2 pos) {
    launch(laserControl.get(), &ItemsManager::Lasers, &ItemsManager::AddLaser, pos);
}
