// One entry of the interstitial schedule: after a number of times in a game state, a network shows an ad
// after a delay. The schedule is kept but nothing acts on it.
#pragma once
#include <cstdint>

#include "ads/AdType.h"

// The game's own state type; declared here so that the ad service, which sits below the game, need not include it.
enum class GameState : std::int32_t;

struct ShowAdConfig {
    GameState GamestateForShowAd = GameState(3);  // GameOver
    ::AdType AdType = ::AdType::Admob;
    int GameStateCountForShowAd = 2;
    float ShowAdDelay = 1;
};
