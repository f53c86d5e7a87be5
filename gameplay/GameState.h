// The state of one game, from the menu to the game over.
#pragma once
#include <cstdint>

enum class GameState : std::int32_t { Prepare = 0, Playing = 1, Revive = 2, GameOver = 3 };

constexpr const char* gameStateName(GameState s) {
    switch (s) {
        case GameState::Prepare: return "Prepare";
        case GameState::Playing: return "Playing";
        case GameState::Revive: return "Revive";
        case GameState::GameOver: return "GameOver";
    }
    return "?";
}
