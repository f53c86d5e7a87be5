// The kinds of pick-up that fall in the play field.
#pragma once
#include <cstdint>

enum class ItemType : std::int32_t { COIN = 0, HIDDEN_GUNS = 1, MISSILE = 2, BOMB = 3, LASER = 4 };
