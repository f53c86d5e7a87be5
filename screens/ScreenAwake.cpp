/*
 * Polls the game state every frame; awake_ remembers the last request, so onDestroy releases only
 * what is held.
 */
#include "screens/ScreenAwake.h"

#include "engine/Time.h"
#include "gameplay/GameManager.h"
#include "platform/Device.h"

void ScreenAwake::update() {
    const GameManager* game = GameManager::Instance.get();
    // No game manager counts as not playing.
    const GameState state = game ? game->GetGameState() : GameState::Prepare;
    const bool wanted = (state == GameState::Playing || state == GameState::Revive) && !nf::Time::paused();
    if (wanted == awake_) return;
    awake_ = wanted;
    nf::device::keepScreenAwake(wanted);
}

void ScreenAwake::onDestroy() {
    if (awake_) nf::device::keepScreenAwake(false);
}
