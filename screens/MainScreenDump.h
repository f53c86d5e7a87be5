// The main screen's part of the game-state dump: the panels shown, the sound toggle and the daily reward.
#pragma once
#include <nlohmann/json.hpp>

// panels (names of the shown ones among gameplayUI, reviveUI, gameOverUI, settingUI, rewardCoinsControl),
// muted, dailyRewardText, dailyRewardReady, rewardCoinsPending.
void describeMainScreen(nlohmann::json& state);
