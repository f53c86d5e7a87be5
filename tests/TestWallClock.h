// A calendar clock that stands still where the test puts it, under a time zone of the test's choosing.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/WallClock.h"

namespace nf::test {

// Zones written as POSIX rules, so they need no time-zone database on the machine.
// Five and a half hours ahead of UTC all year.
inline constexpr const char* steadyZone = "IST-5:30";
// One hour ahead in winter, two in summer; the clocks go forward at noon on the last Sunday of March
// (2026-03-29) and back at noon on the last Sunday of October (2026-10-25).
inline constexpr const char* noonShiftZone = "TST-1TDT,M3.5.0/12,M10.5.0/12";

// Sets the process's time zone for the life of the object and puts the old one back afterwards.
class ScopedZone {
public:
    explicit ScopedZone(const char* rules) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        set(rules);
    }
    ~ScopedZone() {
        if (saved_)
            set(saved_->c_str());
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
    void set(const char* rules) {
        setenv("TZ", rules, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// The machine's zone rules with a clock that only moves when told; installed for the life of the object.
class FixedWallClock : public SystemWallClock {
public:
    FixedWallClock() { setWallClock(this); }
    ~FixedWallClock() override { setWallClock(nullptr); }
    FixedWallClock(const FixedWallClock&) = delete;
    FixedWallClock& operator=(const FixedWallClock&) = delete;

    UtcMoment now() const override { return now_; }
    void setUtc(UtcMoment moment) { now_ = moment; }
    void setUtc(int year, int month, int day, int hour, int minute, int second) {
        now_ = {ticksOfCivil(year, month, day, hour, minute, second)};
    }
    // Puts the clock where the local zone reads this date and time.
    void setLocal(int year, int month, int day, int hour, int minute, int second) {
        now_ = toUtc({ticksOfCivil(year, month, day, hour, minute, second)});
    }
    void advance(Ticks span) { now_.sinceEpoch += span; }

private:
    UtcMoment now_{ticksOfCivil(2026, 1, 1, 0, 0, 0)};
};

}  // namespace nf::test
