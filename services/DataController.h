// The cannon's two upgrade levels, shooting speed and bullet power, kept in the store, and what they give.
#pragma once
#include <cstdint>
#include <string_view>

class DataController {
public:
    DataController() = delete;

    static constexpr std::string_view SS_Level_PPK = "SS_LEVEL_KEY";
    static constexpr std::string_view BP_Level_PPK = "BP_LEVEL_KEY";
    static constexpr int Max_SS_Level = 50;
    static constexpr int Max_BP_Level = 50;

    static constexpr float originalShootingWaitTime = 0.12f;
    static constexpr float minShootingWaitTime = 0.03f;
    static constexpr float originalBulletSpeed = 40.0f;
    static constexpr float maxBulletSpeed = 80.0f;

    // Level 1 when nothing is stored; reading the shooting-speed level also stores that 1.
    static int Get_SS_Level();
    static int Get_BP_Level();

    // Seconds between volleys and bullet speed at the current levels. Each level moves the value one step
    // from the original towards its bound, which the maximum level reaches; a level beyond the maximum gives
    // what the maximum gives, so that a bad stored level can never make the wait negative.
    static float GetShootingWaitTime();
    static float GetBulletSpeed();
    // The same at any level, for showing what the next level buys.
    static float ShootingWaitTimeAt(int level);
    static float BulletSpeedAt(int level);

    // Not capped at the maximum: the upgrade screen decides what may be bought.
    static void Increase_SS_Level(int amount);
    static void Increase_BP_Level(int amount);
    // level + amount, stopping at the ends of the 32-bit range: what an increase stores, for a buyer that
    // writes it together with the balance.
    static std::int32_t LevelAfter(int level, int amount);
};
