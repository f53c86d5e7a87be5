/*
 * Reads and raises the two stored levels, and turns a level into a wait or a speed by taking that
 * many equal steps from the original value. The level is capped only in that calculation; the
 * stored number may be higher.
 */
#include "services/DataController.h"

#include <algorithm>
#include <limits>

#include "engine/Runtime.h"

namespace {

constexpr int kDefaultLevel = 1;

nf::Store& store() { return nf::Runtime::current().store; }

// Applied one step after another in single precision, as the values were tuned (level 50 gives 80.00004, not 80).
float stepped(float value, float step, int times) {
    for (int i = 0; i < times; ++i) value += step;
    return value;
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
    // With these bounds a step is 0.09 / 50 = 0.0018 seconds, so level 1 already waits about
    // 0.1182 and not the original 0.12.
    const float step = (originalShootingWaitTime - minShootingWaitTime) / float(Max_SS_Level);
    // Only the top needs a cap: a level of zero or below runs no step and gives the original
    // value.
    return stepped(originalShootingWaitTime, -step, std::min(level, Max_SS_Level));
}

float DataController::BulletSpeedAt(int level) {
    const float step = (maxBulletSpeed - originalBulletSpeed) / float(Max_BP_Level);
    return stepped(originalBulletSpeed, step, std::min(level, Max_BP_Level));
}

std::int32_t DataController::LevelAfter(int level, int amount) {
    std::int32_t after;
    // A sum can leave the range only in the direction of the amount, so its sign picks the end.
    if (__builtin_add_overflow(level, amount, &after))
        after = amount > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    return after;
}

void DataController::Increase_SS_Level(int amount) { store().setInt(SS_Level_PPK, LevelAfter(Get_SS_Level(), amount)); }

void DataController::Increase_BP_Level(int amount) { store().setInt(BP_Level_PPK, LevelAfter(Get_BP_Level(), amount)); }
