#include "platform/WallClock.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace nf {

namespace {

constexpr std::int64_t ticksPerSecond = 10'000'000;
constexpr std::int64_t secondsPerDay = 86'400;
// 1970-01-01, where the C library counts from.
constexpr Ticks unixEpoch{719'162 * secondsPerDay * ticksPerSecond};

// Days from 0001-01-01 to the date, in the proleptic Gregorian calendar (the era arithmetic of the civil
// calendar, counted from 0000-03-01 so that the leap day ends each era's year).
std::int64_t daysOfCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 306;
}

WallClock* g_installed = nullptr;

// The C library reads the zone afresh at every tzset(), and with TZ unset copies the zone's name onto the heap
// each time: it is asked again only when TZ is not what it was, so a zone set after start-up (as tests do) is
// still the one used.
void readZoneIfChanged() {
    static bool read = false;
    static bool hadZone = false;
    static std::string lastZone;
    const char* zone = std::getenv("TZ");
    if (read && hadZone == (zone != nullptr) && (!zone || lastZone == zone)) return;
    read = true;
    hadZone = zone != nullptr;
    lastZone = zone ? zone : "";
    tzset();
}

}  // namespace

Ticks ticksOfCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t seconds =
        daysOfCivil(year, month, day) * secondsPerDay + std::int64_t(hour) * 3600 + minute * 60 + second;
    return Ticks{seconds * ticksPerSecond};
}

LocalMoment WallClock::toLocal(UtcMoment moment) const {
    return {moment.sinceEpoch + std::chrono::duration_cast<Ticks>(utcOffsetAt(moment))};
}

// A wall-clock reading has at most two readings of UTC behind it, one under the offset in force a day
// before and one under the offset a day after: no zone changes its clocks twice within two days.
UtcMoment WallClock::toUtc(LocalMoment moment) const {
    constexpr Ticks day = std::chrono::hours(24);
    const auto offsetNear = [&](Ticks shift) {
        return std::chrono::duration_cast<Ticks>(utcOffsetAt({moment.sinceEpoch + shift}));
    };
    const UtcMoment underEarlier{moment.sinceEpoch - offsetNear(-day)};
    const UtcMoment underLater{moment.sinceEpoch - offsetNear(day)};
    const bool earlierFits = toLocal(underEarlier) == moment;
    const bool laterFits = toLocal(underLater) == moment;
    if (earlierFits && laterFits) return std::min(underEarlier, underLater);
    if (laterFits) return underLater;
    // Either the reading under the earlier offset fits, or the zone skipped it: then the clocks are taken
    // not to have gone forward yet, which is the same reading.
    return underEarlier;
}

UtcMoment SystemWallClock::now() const {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return {unixEpoch + Ticks{std::int64_t(t.tv_sec) * ticksPerSecond + t.tv_nsec / 100}};
}

std::chrono::seconds SystemWallClock::utcOffsetAt(UtcMoment moment) const {
    const Ticks sinceUnix = moment.sinceEpoch - unixEpoch;
    const time_t seconds = time_t(std::chrono::floor<std::chrono::seconds>(sinceUnix).count());
    readZoneIfChanged();
    tm local{};
    if (!localtime_r(&seconds, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

WallClock& wallClock() {
    static SystemWallClock machine;
    return g_installed ? *g_installed : machine;
}

void setWallClock(WallClock* clock) { g_installed = clock; }

}  // namespace nf
