// The calendar clock's arithmetic: dates to ticks, and local readings to UTC where the zone skips or repeats them.
#include <gtest/gtest.h>

#include "platform/WallClock.h"
#include "tests/TestWallClock.h"

namespace nf {
namespace {

TEST(WallClock, CalendarDatesCountFromTheFirstDayOfTheYearOne) {
    EXPECT_EQ(ticksOfCivil(1, 1, 1, 0, 0, 0).count(), 0);
    EXPECT_EQ(ticksOfCivil(1970, 1, 1, 0, 0, 0).count(), 621'355'968'000'000'000);
    EXPECT_EQ(ticksOfCivil(2000, 3, 1, 0, 0, 0) - ticksOfCivil(2000, 2, 28, 0, 0, 0), Ticks(std::chrono::hours(48)))
        << "2000 was a leap year";
    EXPECT_EQ(ticksOfCivil(9999, 12, 31, 23, 59, 59) + Ticks{9'999'999}, lastTick);
}

TEST(WallClock, LocalReadingsTurnIntoUtcAndBack) {
    test::ScopedZone zone(test::noonShiftZone);
    test::FixedWallClock clock;
    struct Case {
        const char* name;
        Ticks local;
        Ticks utc;
        bool readsBack;
    };
    const Case cases[] = {
        {"winter", ticksOfCivil(2026, 1, 10, 9, 0, 0), ticksOfCivil(2026, 1, 10, 8, 0, 0), true},
        {"summer", ticksOfCivil(2026, 7, 10, 9, 0, 0), ticksOfCivil(2026, 7, 10, 7, 0, 0), true},
        {"just before the clocks go forward", ticksOfCivil(2026, 3, 29, 11, 59, 59),
         ticksOfCivil(2026, 3, 29, 10, 59, 59), true},
        // 12:30 never shows on that day's clocks: it is taken as 12:30 before they went forward, 13:30 after.
        {"in the skipped hour", ticksOfCivil(2026, 3, 29, 12, 30, 0), ticksOfCivil(2026, 3, 29, 11, 30, 0), false},
        // 11:30 shows twice: the first time counts.
        {"in the repeated hour", ticksOfCivil(2026, 10, 25, 11, 30, 0), ticksOfCivil(2026, 10, 25, 9, 30, 0), true},
        {"after the repeated hour", ticksOfCivil(2026, 10, 25, 12, 30, 0), ticksOfCivil(2026, 10, 25, 11, 30, 0),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clock.toUtc({c.local}).sinceEpoch, c.utc);
        EXPECT_EQ(clock.toLocal({c.utc}).sinceEpoch == c.local, c.readsBack);
    }
}

}  // namespace
}  // namespace nf
