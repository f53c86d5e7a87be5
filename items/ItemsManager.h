// The player's stock of missiles, bombs and lasers. The counts live in the store only, so every read is
// what was last written, across games and runs. One instance serves every scene.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"

class ItemsManager : public nf::Behaviour<ItemsManager> {
public:
    static constexpr std::string_view PPK_MISSILE = "MISSILE";
    static constexpr std::string_view PPK_BOMB = "BOMB";
    static constexpr std::string_view PPK_LASER = "LASER";

    static inline nf::Ref<ItemsManager> Instance;

    // Stock written for a kind the store has never held: a first taste of each weapon.
    std::int32_t initialMissiles = 1;
    std::int32_t initialBombs = 1;
    std::int32_t initialLasers = 1;

    // 0 for a kind never stored.
    int Missiles() const;
    int Bombs() const;
    int Lasers() const;

    // A negative amount uses up stock; no lower bound is applied, and the count saturates at the ends of the
    // 32-bit range rather than wrap round.
    void AddMissile(int amount);
    void AddBomb(int amount);
    void AddLaser(int amount);

    void awake() override;
    // Seeds the kinds the store has never held, once per installation.
    void start() override;
};
