// The daily reward: its stored moment in every form a store may hold, the waiting period across zones and
// daylight saving, the draw, and the coins granted with the moment in one go.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/PendingRewardCoins.h"
#include "tests/DurableCopy.h"
#include "tests/TestRuntime.h"
#include "tests/TestWallClock.h"

namespace ZuvedeviRarav {
namespace {

using nf::Ticks;
using nf::ticksOfCivil;
using Kind = DailyRewardManager::StoredMoment::Kind;
using namespace std::chrono_literals;

// Has to be the key the manager itself uses, since the tests plant moments under it and read back
// what a collection wrote. Being a namespace constant, it can be used in the lambdas below without
// a capture.
constexpr const char* key = "ZUVEDEVIRARAV_DAILY_REWARD_TIME";

// Each test gets a fresh fixture, so values changed on the manager or in the store do not reach
// the next one. The clock is a member and therefore exists before SetUp runs, and one frame passes
// before the test body starts.
class DailyRewardTest : public nf::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        world().create("CoinManager").addComponent<CoinManager>();
        daily = &world().create("DailyRewardManager").addComponent<DailyRewardManager>();
        frames(1);
    }
    nf::Store& store() { return runtime->store; }

    nf::test::FixedWallClock clock;
    // Borrowed: the component belongs to the game object created in SetUp.
    DailyRewardManager* daily = nullptr;
};

TEST(DailyRewardMoment, EncodingKeepsTheUtcTicksWithTheLocalMarkAndReadsThemBack) {
    const Ticks moments[] = {Ticks{0}, ticksOfCivil(2026, 12, 24, 6, 13, 44) + Ticks{1234567}, nf::lastTick};
    for (const Ticks ticks : moments) {
        SCOPED_TRACE(ticks.count());
        const std::string text = DailyRewardManager::Encode({ticks});
        // The tick count minus 2 to the 63: always negative.
        const __int128 expected = __int128(ticks.count()) - (__int128(1) << 63);
        EXPECT_EQ(text, std::to_string(std::int64_t(expected)));
        EXPECT_EQ(text.front(), '-');
        const auto decoded = DailyRewardManager::Decode(text);
        EXPECT_EQ(decoded.kind, Kind::LocalAsUtc);
        EXPECT_EQ(decoded.ticks, ticks);
    }
    EXPECT_EQ(DailyRewardManager::Encode({ticksOfCivil(1, 1, 1, 0, 0, 0)}), "-9223372036854775808");
}

TEST(DailyRewardMoment, TextsThatAreNotAMomentOfTheYearsOneToNineThousandNineHundredAndNinetyNineAreUnreadable) {
    const std::string beyond = std::to_string(nf::lastTick.count() + 1);
    // The same tick, one past the last, with the top bit set as the local mark. The range
    // therefore has to hold for the ticks without their mark, not just for the number as written.
    const std::string beyondMarked =
        std::to_string(std::int64_t(std::uint64_t(nf::lastTick.count() + 1) | (1ull << 63)));
    // Apart from malformed numbers, the list holds -9223372036854775809, one below the lowest
    // 64-bit value, and a number of twenty nines, far above the highest.
    const char* texts[] = {"abc", "12x", " 123", "123 ", "+123", "1.5", "-", "0x10", "99999999999999999999",
                           "-9223372036854775809", "--5"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DailyRewardManager::Decode(text).kind, Kind::Unreadable);
    }
    EXPECT_EQ(DailyRewardManager::Decode(beyond).kind, Kind::Unreadable);
    EXPECT_EQ(DailyRewardManager::Decode(beyondMarked).kind, Kind::Unreadable);
    EXPECT_EQ(DailyRewardManager::Decode("").kind, Kind::None);
    // The last tick itself is still a moment. Without the mark it is read as Unconverted.
    EXPECT_EQ(DailyRewardManager::Decode(std::to_string(nf::lastTick.count())).kind, Kind::Unconverted);
}

TEST_F(DailyRewardTest, AFreshInstallIsDueAtOnce) {
    nf::test::ScopedZone zone(nf::test::steadyZone);
    // With nothing stored the next reward time is the current local time. The fixed clock makes an
    // exact comparison possible.
    EXPECT_EQ(daily->NextRewardTime(), clock.localNow());
    EXPECT_EQ(daily->TimeUntilNextReward(), Ticks::zero());
    EXPECT_TRUE(daily->CanRewardNow());
}

// Collected at 10:00 local: due at 16:00 local the same day. Across the change to summer time that is five
// hours of real time, as the period is counted on the local clock.
TEST_F(DailyRewardTest, CollectedAtTenItIsDueAtSixteenLocalTimeInEveryZone) {
    struct Case {
        const char* zone;
        int month, day;
        Ticks utcOfSixteen;
    };
    // The steady zone is five and a half hours ahead of UTC, so 16:00 there is 10:30 UTC. In the
    // other zone 16:00 is 14:00 UTC after the change in March and 15:00 UTC after the one in
    // October.
    const Case cases[] = {
        {nf::test::steadyZone, 3, 29, ticksOfCivil(2026, 3, 29, 10, 30, 0)},
        {nf::test::noonShiftZone, 3, 29, ticksOfCivil(2026, 3, 29, 14, 0, 0)},
        {nf::test::noonShiftZone, 10, 25, ticksOfCivil(2026, 10, 25, 15, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " on day " + std::to_string(c.day));
        nf::test::ScopedZone zone(c.zone);
        // Without this the moment from the case before would still count: the first leaves 10:30
        // UTC, and the second starts at 09:00 UTC the same day, when that is not yet due.
        store().deleteKey(key);
        clock.setLocal(2026, c.month, c.day, 10, 0, 0);
        ASSERT_TRUE(daily->CanRewardNow());
        daily->CollectReward();
        EXPECT_EQ(store().getString(key), DailyRewardManager::Encode({c.utcOfSixteen}));
        EXPECT_EQ(daily->NextRewardTime().sinceEpoch, ticksOfCivil(2026, c.month, c.day, 16, 0, 0));
        EXPECT_FALSE(daily->CanRewardNow());

        clock.advance(1s);
        // The wait is the difference between local clock readings, 16:00:00 less 10:00:01, also on
        // the day in March when less real time than that remains.
        EXPECT_EQ(daily->TimeUntilNextReward(), Ticks(5h + 59min + 59s));
        // Both sides of the limit: one tick early is still a wait, and the exact instant is
        // already due.
        clock.setUtc({c.utcOfSixteen - Ticks{1}});
        EXPECT_FALSE(daily->CanRewardNow());
        EXPECT_EQ(daily->TimeUntilNextReward(), Ticks{1});
        clock.setUtc({c.utcOfSixteen});
        EXPECT_TRUE(daily->CanRewardNow());
        EXPECT_EQ(daily->TimeUntilNextReward(), Ticks::zero());
    }
}

TEST_F(DailyRewardTest, TheStoredInstantStaysPutWhenTheZoneChanges) {
    nf::test::ScopedZone zone(nf::test::steadyZone);
    // 13:30 on the steady zone's clock, so the reward falls due at 19:30 there, which is 14:00
    // UTC.
    clock.setUtc(2026, 7, 1, 8, 0, 0);
    daily->CollectReward();
    const std::string stored = store().getString(key);
    zone.set(nf::test::noonShiftZone);
    EXPECT_EQ(store().getString(key), stored);
    // 14:00 UTC reads 16:00 in summer two hours ahead, as it read 19:30 five and a half ahead.
    EXPECT_EQ(daily->NextRewardTime().sinceEpoch, ticksOfCivil(2026, 7, 1, 16, 0, 0));
    // 08:00 UTC now reads 10:00, so the wait until 16:00 is again six hours.
    EXPECT_EQ(daily->TimeUntilNextReward(), Ticks(6h));
    clock.setUtc(2026, 7, 1, 14, 0, 0);
    EXPECT_TRUE(daily->CanRewardNow());
}

TEST_F(DailyRewardTest, ClocksSetForwardMakeItDueAndClocksSetBackLengthenTheWait) {
    nf::test::ScopedZone zone(nf::test::steadyZone);
    clock.setUtc(2026, 5, 5, 12, 0, 0);
    daily->CollectReward();
    clock.setUtc(2026, 5, 5, 18, 0, 1);
    EXPECT_TRUE(daily->CanRewardNow());
    // The moment stays at 18:00 UTC on the 5th. Seen from noon on the 4th that is 24 hours plus 6.
    clock.setUtc(2026, 5, 4, 12, 0, 0);
    EXPECT_EQ(daily->TimeUntilNextReward(), Ticks(30h));
}

// Without the top bit the ticks are a plain clock reading: 12:00 stays 12:00 in both zones, and at
// 11:00 local the wait is one hour in either.
TEST_F(DailyRewardTest, MomentsWithoutTheLocalMarkAreTakenAsTheyStandWhateverTheZone) {
    const Ticks ticks = ticksOfCivil(2026, 2, 2, 12, 0, 0);
    const std::uint64_t kinds[] = {0, 1ull << 62};  // unspecified, UTC
    for (const std::uint64_t kind : kinds) {
        SCOPED_TRACE(kind);
        // The ticks of 2026 are well below 2 to the 62, so the kind bit can be combined with them
        // without changing the count.
        store().setString(key, std::to_string(std::int64_t(std::uint64_t(ticks.count()) | kind)));
        for (const char* rules : {nf::test::steadyZone, nf::test::noonShiftZone}) {
            nf::test::ScopedZone zone(rules);
            EXPECT_EQ(daily->NextRewardTime().sinceEpoch, ticks);
            clock.setLocal(2026, 2, 2, 11, 0, 0);
            EXPECT_EQ(daily->TimeUntilNextReward(), Ticks(1h));
        }
    }
}

TEST_F(DailyRewardTest, AnUnreadableMomentIsDueNowWithOneWarningAndTheNextCollectionOverwritesIt) {
    nf::test::ScopedZone zone(nf::test::steadyZone);
    struct Case {
        const char* name;
        std::function<void(nf::Store&)> write;
    };
    // The third value is a valid 64-bit number with the local mark: adding 2 to the 63 gives
    // 3155378976000000001 ticks, just beyond the last one. The fourth is stored as another type
    // under the same key.
    const Case cases[] = {
        {"letters", [](nf::Store& s) { s.setString(key, "tomorrow"); }},
        {"beyond 64 bits", [](nf::Store& s) { s.setString(key, "-99999999999999999999"); }},
        {"beyond the year 9999", [](nf::Store& s) { s.setString(key, "-6067993060854775807"); }},
        {"an int", [](nf::Store& s) { s.setInt(key, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(store());
        // A new capture for each case, opened after the write, so every bad value has to bring its
        // own warning even though an earlier one was already reported.
        nf::Log::Capture log;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(daily->CanRewardNow());
            EXPECT_EQ(daily->NextRewardTime(), clock.localNow());
        }
        EXPECT_EQ(log.lines.size(), 1u) << "one warning, however often it is asked";
        daily->CollectReward();
        // The new moment is counted from now, not from the unreadable one. The steady zone has no
        // clock change, so six local hours are six hours in UTC as well.
        EXPECT_EQ(store().getString(key), DailyRewardManager::Encode({clock.now().sinceEpoch + Ticks(6h)}));
        EXPECT_FALSE(daily->CanRewardNow());
    }
}

TEST_F(DailyRewardTest, AnUnreadableMomentIsWarnedAboutOnOneLineWithItsControlCharactersEscaped) {
    store().setString(key, "next\nday\tsoon");
    nf::Log::Capture log;
    EXPECT_TRUE(daily->CanRewardNow());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "daily reward: the stored moment \"next\\nday\\tsoon\" is not a moment; the reward is due now");
}

TEST_F(DailyRewardTest, TheDrawIncludesBothEndsAndIsCutDownToMultiplesOfFive) {
    struct Case {
        int min, max;
        std::set<int> outcomes;
    };
    // Rounding down comes after the draw, so a result can lie below the minimum: 3 and 4 both
    // become 0, and 7 becomes 5. From 95 to 100, only the draw 100 gives 100; the other five give
    // 95.
    const Case cases[] = {
        {50, 100, {50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        {95, 100, {95, 100}},
        {3, 4, {0}},
        {7, 7, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        daily->minRewardValue = c.min;
        daily->maxRewardValue = c.max;
        std::set<int> seen;
        int hundreds = 0;
        // The range 50 to 100 has 51 values, so 5100 draws bring each about 100 times. That makes
        // it practically certain that every outcome is seen, and leaves the bounds of 50 and 150
        // below about five standard deviations away.
        for (int i = 0; i < 5100; ++i) {
            const int r = daily->GetRandomReward();
            seen.insert(r);
            hundreds += r == 100;
        }
        EXPECT_EQ(seen, c.outcomes);
        if (c.min == 50) {
            // 100 comes only from the draw 100, one in 51.
            EXPECT_GT(hundreds, 50);
            EXPECT_LT(hundreds, 150);
        }
    }
}

TEST_F(DailyRewardTest, CollectingGrantsTheDrawnCoinsWithTheMomentAndSavesAtOnce) {
    nf::test::ScopedZone zone(nf::test::steadyZone);
    store().setInt(PendingRewardCoins::PPK_PENDING, 5);
    // Read after the 5 coins are planted, so that write is not counted and the difference belongs
    // to the collection alone.
    const std::uint64_t transactions = store().transactions();
    const int coins = daily->CollectReward();
    EXPECT_EQ(store().transactions() - transactions, 1u) << "a kill between two writes would lose the reward";
    EXPECT_EQ(coins % 5, 0);
    EXPECT_GE(coins, 50);
    EXPECT_EQ(PendingRewardCoins::Count(), 5 + coins) << "added to what an earlier reward left";
    // A second store on the same folder reads what was really written, not values the running
    // store may hold in memory.
    nf::Store reopened(runtime->options().saveFolder);
    EXPECT_EQ(reopened.getInt(PendingRewardCoins::PPK_PENDING), 5 + coins);
    EXPECT_EQ(reopened.getString(key), store().getString(key));
    // Saved at once: both survive a power loss now.
    nf::test::DurableCopy durable(runtime->options().saveFolder);
    EXPECT_EQ(durable.store().getInt(PendingRewardCoins::PPK_PENDING), 5 + coins);
    EXPECT_EQ(durable.store().getString(key), store().getString(key));
}

TEST_F(DailyRewardTest, PendingCoinsMoveIntoTheBalanceOneByOneOrAllAtOnce) {
    CoinManager& balance = *CoinManager::Instance;
    store().setInt(PendingRewardCoins::PPK_PENDING, 3);
    // The checks compare with this starting balance, so they do not depend on how many coins a new
    // game begins with.
    const int before = balance.Coins();
    EXPECT_TRUE(PendingRewardCoins::CreditOne());
    EXPECT_EQ(balance.Coins(), before + 1);
    EXPECT_EQ(PendingRewardCoins::Count(), 2);
    // One of the three coins has already moved, so two are left, and the return value is the
    // number moved.
    EXPECT_EQ(PendingRewardCoins::CreditAll(), 2);
    EXPECT_EQ(balance.Coins(), before + 3);
    EXPECT_EQ(PendingRewardCoins::Count(), 0);
    EXPECT_FALSE(PendingRewardCoins::CreditOne());
    EXPECT_EQ(PendingRewardCoins::CreditAll(), 0);
    EXPECT_EQ(balance.Coins(), before + 3);

    // Taken as it stands, -4 would lower the balance by four when credited.
    store().setInt(PendingRewardCoins::PPK_PENDING, -4);
    EXPECT_EQ(PendingRewardCoins::Count(), 0) << "a value edited below zero is nothing to credit";
    EXPECT_EQ(PendingRewardCoins::CreditAll(), 0);
    EXPECT_EQ(balance.Coins(), before + 3);
}

}  // namespace
}  // namespace ZuvedeviRarav
