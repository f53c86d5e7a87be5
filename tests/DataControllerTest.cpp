// The cannon's upgrade levels: what each level gives (stepped in single precision as tuned), the values of
// a fresh install, raising levels, and bad stored levels.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "services/DataController.h"
#include "tests/TestRuntime.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class DataControllerTest : public nf::test::RuntimeTest {
protected:
    // The getters under test take no store argument, so a test puts levels into the running
    // runtime's store and then calls them.
    nf::Store& store() { return runtime->store; }
};

TEST_F(DataControllerTest, EachLevelGivesItsWaitAndSpeed) {
    struct Case {
        std::int32_t level;
        float wait;
        float speed;
    };
    // Each level takes 0.0018 off a wait of 0.12 and adds 0.8 to a speed of 40: level 10 waits
    // 0.12 - 0.018 = 0.102 and flies at 40 + 8 = 48. Level zero and negative levels take no steps
    // and keep the base values.
    const Case cases[] = {
        {1, 0.1182f, 40.8f},   {2, 0.1164f, 41.6f},  {10, 0.102f, 48},    {25, 0.075f, 60},
        {50, 0.03f, 80.00004f}, {0, 0.12f, 40},      {-7, 0.12f, 40},     {kMin, 0.12f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        store().setInt(DataController::SS_Level_PPK, c.level);
        store().setInt(DataController::BP_Level_PPK, c.level);
        EXPECT_NEAR(DataController::GetShootingWaitTime(), c.wait, 1e-6);
        // This tolerance would accept an exact 80 at level 50 as well; the exact comparison in the
        // next test is what tells 80 from 80.00004.
        EXPECT_NEAR(DataController::GetBulletSpeed(), c.speed, 5e-5);
    }
}

TEST_F(DataControllerTest, StepsAddUpInSinglePrecision) {
    store().setInt(DataController::SS_Level_PPK, DataController::Max_SS_Level);
    store().setInt(DataController::BP_Level_PPK, DataController::Max_BP_Level);
    EXPECT_EQ(DataController::GetBulletSpeed(), 80.00004f) << "fifty additions of 0.8f overshoot 80";
    // The repeated subtraction ends slightly under the named minimum, so replacing the steps with
    // a clamp to that constant would change the result and fail here.
    EXPECT_LT(DataController::GetShootingWaitTime(), DataController::minShootingWaitTime);
}

TEST_F(DataControllerTest, LevelsBeyondTheMaximumGiveTheMaximumsValues) {
    store().setInt(DataController::SS_Level_PPK, DataController::Max_SS_Level);
    store().setInt(DataController::BP_Level_PPK, DataController::Max_BP_Level);
    const float wait = DataController::GetShootingWaitTime();
    const float speed = DataController::GetBulletSpeed();
    // Level 67 is the first whose uncapped wait would drop below zero: 67 * 0.0018 = 0.1206, more
    // than the 0.12 it starts from. The other levels cover one past the maximum and the far end of
    // the integer range.
    for (std::int32_t level : {51, 67, 10'000, kMax}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        store().setInt(DataController::SS_Level_PPK, level);
        store().setInt(DataController::BP_Level_PPK, level);
        EXPECT_EQ(DataController::GetShootingWaitTime(), wait) << "never a negative wait";
        EXPECT_EQ(DataController::GetBulletSpeed(), speed);
    }
}

TEST_F(DataControllerTest, AFreshInstallIsAtLevelOneAndStoresOnlyTheShootingSpeedLevel) {
    // Bullet power is read first and its key checked straight after, because reading a level could
    // itself store it, as reading the shooting speed level does below.
    EXPECT_EQ(DataController::Get_BP_Level(), 1);
    EXPECT_FALSE(store().hasKey(DataController::BP_Level_PPK));
    EXPECT_EQ(DataController::Get_SS_Level(), 1);
    EXPECT_EQ(store().getInt(DataController::SS_Level_PPK), 1);
    EXPECT_FLOAT_EQ(DataController::GetShootingWaitTime(), 0.1182f);
    EXPECT_FLOAT_EQ(DataController::GetBulletSpeed(), 40.8f);
}

TEST_F(DataControllerTest, IncreasingAddsToTheStoredLevelUncappedButWithoutWrapping) {
    struct Case {
        const char* name;
        bool shootingSpeed;  // otherwise bullet power
        std::int32_t stored;
        int amount;
        std::int32_t level;
    };
    // A missing level counts as 1 before the amount is added, so a fresh install plus 3 gives 4.
    // The stored level may pass 50 or go below zero; only the ends of the integer range stop it.
    const Case cases[] = {
        {"bullet power from a fresh install", false, 0, 1, 2},
        {"shooting speed from a fresh install", true, 0, 3, 4},
        {"past the maximum", false, 50, 5, 55},
        {"downwards", true, 3, -5, -2},
        {"at the top", false, kMax, 1, kMax},
        {"at the bottom", true, kMin, -1, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        const auto key = c.shootingSpeed ? DataController::SS_Level_PPK : DataController::BP_Level_PPK;
        // A stored value of 0 in the table means that the key is left missing, not that zero is
        // written.
        if (c.stored != 0) store().setInt(key, c.stored);
        if (c.shootingSpeed)
            DataController::Increase_SS_Level(c.amount);
        else
            DataController::Increase_BP_Level(c.amount);
        EXPECT_EQ(store().getInt(key), c.level);
        EXPECT_EQ(c.shootingSpeed ? DataController::Get_SS_Level() : DataController::Get_BP_Level(), c.level);
    }
    // Follows one raise through to its effect: missing counts as 1, plus 1 is level 2, and 40 + 2
    // * 0.8 = 41.6.
    store().deleteAll();
    DataController::Increase_BP_Level(1);
    EXPECT_FLOAT_EQ(DataController::GetBulletSpeed(), 41.6f);
}

TEST_F(DataControllerTest, AWrongTypedLevelReadsAsLevelOneWithOneLogLineAndIncreasingRepairsIt) {
    for (const auto key : {DataController::SS_Level_PPK, DataController::BP_Level_PPK}) {
        SCOPED_TRACE(key);
        store().setString(key, "fast");
        // Created anew for each key, so the count below starts from nothing.
        nf::Log::Capture log;
        const bool shootingSpeed = key == DataController::SS_Level_PPK;
        const auto level = shootingSpeed ? DataController::Get_SS_Level : DataController::Get_BP_Level;
        EXPECT_EQ(level(), 1);
        EXPECT_FLOAT_EQ(shootingSpeed ? DataController::GetShootingWaitTime() : DataController::GetBulletSpeed(),
                        shootingSpeed ? 0.1182f : 40.8f);
        // The level has been read twice by now, directly and through the wait or speed, yet the
        // bad value is reported once.
        EXPECT_EQ(log.count(key), 1);
        if (shootingSpeed)
            DataController::Increase_SS_Level(1);
        else
            DataController::Increase_BP_Level(1);
        // The text counted as level 1, so raising by 1 replaces it with the integer 2.
        EXPECT_EQ(store().kindOf(key), nf::Store::Kind::Int);
        EXPECT_EQ(level(), 2);
    }
}

}  // namespace
