// Limits and counters of the merge board, kept for the whole run and never stored.
#pragma once
#include "core/Session.h"
#include "merge/BoardSession.h"

struct Config {
    // Levels 0, 1 and 2: the top one is reached only by merging.
    static constexpr int WEAPON_MAX_LEVEL = 3;
    // Weapon draws and ad requests so far; a variable despite its name, it paces the board's ad requests.
    static int& CLICK_GET_WEAPON_COUNT() { return Session::get<BoardSession>().clickGetWeaponCount; }
};
