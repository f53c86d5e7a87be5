/*
 * Listens for game state changes while enabled and deactivates its own object on Playing;
 * onDisable drops the subscription.
 */
#include "screens/HideWhilePlaying.h"

#include "engine/GameObject.h"
#include "gameplay/GameManager.h"

void HideWhilePlaying::onEnable() {
    token_ = GameManager::GameStateChanged.add([this](GameState state) {
        if (state == GameState::Playing) gameObject().setActive(false);
    });
}

void HideWhilePlaying::onDisable() { GameManager::GameStateChanged.remove(token_); }
