// What the cannon is doing: dressed but hidden before a game, shown and firing during one, hidden after.
#pragma once
#include <cstdint>

enum class PlayerState : std::int32_t { Prepare = 0, Living = 1, Die = 2 };

constexpr const char* playerStateName(PlayerState s) {
    switch (s) {
        case PlayerState::Prepare: return "Prepare";
        case PlayerState::Living: return "Living";
        case PlayerState::Die: return "Die";
    }
    return "?";
}
