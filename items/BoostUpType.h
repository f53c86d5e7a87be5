// The three boost-up weapons the player launches from the stock.
#pragma once
#include <cstdint>

enum class BoostUpType : std::int32_t { MISSILE = 0, BOMB = 1, LASER = 2 };
