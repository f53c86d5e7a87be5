// The calendar clock of the machine and its local time zone, for game decisions that follow the player's day
// (the daily reward). Frame and game time are the runtime's clocks, not this.
//
// Guarantees:
// - Moments are counted in 100-ns ticks since 0001-01-01 00:00:00 of the proleptic Gregorian calendar; a UTC
//   moment and a local wall-clock reading are distinct types, so the two cannot be mixed up unnoticed.
// - The zone's rules (daylight saving included) are the machine's, read through the C library; the offset
//   of each instant is asked afresh, so a moment kept in UTC stays the same instant whatever the zone.
// - A local reading that the zone skips (the hour lost when the clocks go forward) is taken as if the clocks
//   had not gone forward yet; one that comes twice (the hour gained) is its first, earlier occurrence.
// - Nothing else in the game reads the system's calendar clock; tests install their own clock.
#pragma once
#include <chrono>
#include <compare>
#include <cstdint>

namespace nf {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct UtcMoment {
    Ticks sinceEpoch{0};
    // By the tick count: not every standard library orders durations with <=> yet.
    std::strong_ordering operator<=>(const UtcMoment& other) const { return sinceEpoch.count() <=> other.sinceEpoch.count(); }
    bool operator==(const UtcMoment&) const = default;
};

struct LocalMoment {
    Ticks sinceEpoch{0};
    // By the tick count: not every standard library orders durations with <=> yet.
    std::strong_ordering operator<=>(const LocalMoment& other) const { return sinceEpoch.count() <=> other.sinceEpoch.count(); }
    bool operator==(const LocalMoment&) const = default;
    LocalMoment operator+(Ticks span) const { return {sinceEpoch + span}; }
    Ticks operator-(const LocalMoment& other) const { return sinceEpoch - other.sinceEpoch; }
};

// The last tick of the year 9999, the end of the calendar these moments live in.
constexpr Ticks lastTick{3'155'378'975'999'999'999};

// The moment of a calendar date and time of day (month 1-12, day 1-31), as ticks since 0001-01-01.
Ticks ticksOfCivil(int year, int month, int day, int hour, int minute, int second);

class WallClock {
public:
    virtual ~WallClock() = default;

    virtual UtcMoment now() const = 0;
    // How far the zone's clocks are ahead of UTC at that instant.
    virtual std::chrono::seconds utcOffsetAt(UtcMoment moment) const = 0;

    LocalMoment localNow() const { return toLocal(now()); }
    LocalMoment toLocal(UtcMoment moment) const;
    UtcMoment toUtc(LocalMoment moment) const;
};

// The clock in use: the machine's unless a test installed another.
WallClock& wallClock();
// Installs another clock; nullptr puts the machine's back.
void setWallClock(WallClock* clock);

// The machine's clock and zone; the zone is the process's (TZ, else the system's), read when first asked.
class SystemWallClock : public WallClock {
public:
    UtcMoment now() const override;
    std::chrono::seconds utcOffsetAt(UtcMoment moment) const override;
};

}  // namespace nf
