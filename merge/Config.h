// Limits and counters of the merge board, shared by the whole process and never stored.
#pragma once

struct Config {
    // Levels 0, 1 and 2: the top one is reached only by merging.
    static constexpr int WEAPON_MAX_LEVEL = 3;
    // Weapon draws and ad requests so far; a variable despite its name, it paces the board's ad requests.
    static inline int CLICK_GET_WEAPON_COUNT = 0;
};
