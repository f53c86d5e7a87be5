/*
 * Reads the two upgrade levels from the store and turns each into a gameplay value by adding a
 * fixed step once per level. The getters for current values pass the stored level to the same
 * functions that answer for any level, so a preview and the real value agree.
 */
#include "services/DataController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Runtime.h"

namespace {

constexpr int kDefaultLevel = 1;

nf::Store& store() { return nf::Runtime::current().store; }

// Applied one step after another in single precision, as the values were tuned (level 50 gives 80.00004, not 80).
float stepped(float value, float step, int times) {
    // A level of zero or below runs no step and gives the original value.
    for (int i = 0; i < times; ++i) value += step;
    return value;
}

void increase(std::string_view key, int current, int amount) {
    std::int32_t level;
    // A sum can only overflow in the direction of the amount, so its sign picks the limit.
    if (__builtin_add_overflow(current, amount, &level))
        level = amount > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    store().setInt(key, level);
}

}  // namespace

int DataController::Get_SS_Level() {
    if (!store().hasKey(SS_Level_PPK)) store().setInt(SS_Level_PPK, kDefaultLevel);
    return store().getInt(SS_Level_PPK, kDefaultLevel);
}

int DataController::Get_BP_Level() { return store().getInt(BP_Level_PPK, kDefaultLevel); }

float DataController::GetShootingWaitTime() { return ShootingWaitTimeAt(Get_SS_Level()); }

float DataController::GetBulletSpeed() { return BulletSpeedAt(Get_BP_Level()); }

float DataController::ShootingWaitTimeAt(int level) {
    // The step is (0.12 - 0.03) / 50 = 0.0018 seconds, so level 1 waits about 0.1182.
    const float step = (originalShootingWaitTime - minShootingWaitTime) / float(Max_SS_Level);
    return stepped(originalShootingWaitTime, -step, std::min(level, Max_SS_Level));
}

float DataController::BulletSpeedAt(int level) {
    const float step = (maxBulletSpeed - originalBulletSpeed) / float(Max_BP_Level);
    return stepped(originalBulletSpeed, step, std::min(level, Max_BP_Level));
}

void DataController::Increase_SS_Level(int amount) { increase(SS_Level_PPK, Get_SS_Level(), amount); }

void DataController::Increase_BP_Level(int amount) { increase(BP_Level_PPK, Get_BP_Level(), amount); }
