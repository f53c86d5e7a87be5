/*
 * Reads and changes the weapon stock straight in the store, with no copy kept in memory. The
 * public methods differ only in the key they hand to the shared helpers.
 */
#include "items/ItemsManager.h"

#include <limits>

#include "engine/Runtime.h"
#include "core/SingleInstance.h"

namespace {

nf::Store& store() { return nf::Runtime::current().store; }

int count(std::string_view key) { return store().getInt(key, 0); }

void add(std::string_view key, int amount) {
    // Summed in 64 bits so that the clamp sees the true result: 2147483647 plus 1 is stored as
    // 2147483647.
    const std::int64_t sum = std::int64_t(count(key)) + amount;
    const std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    store().setInt(key, std::int32_t(sum < lowest ? lowest : sum > highest ? highest : sum));
}

void seed(std::string_view key, std::int32_t initial) {
    // Tests for the key, not for a zero count, so a stock that was used up is not refilled.
    if (!store().hasKey(key)) store().setInt(key, initial);
}

}  // namespace

void ItemsManager::awake() { ClaimInstance(Instance, *this, InstancePolicy::FirstStays); }

void ItemsManager::start() {
    seed(PPK_MISSILE, initialMissiles);
    seed(PPK_BOMB, initialBombs);
    seed(PPK_LASER, initialLasers);
}

int ItemsManager::Missiles() const { return count(PPK_MISSILE); }
int ItemsManager::Bombs() const { return count(PPK_BOMB); }
int ItemsManager::Lasers() const { return count(PPK_LASER); }

void ItemsManager::AddMissile(int amount) { add(PPK_MISSILE, amount); }
void ItemsManager::AddBomb(int amount) { add(PPK_BOMB, amount); }
void ItemsManager::AddLaser(int amount) { add(PPK_LASER, amount); }
