/*
 * Turns the stored text into a local moment and compares it with the clock to tell whether the
 * reward is due. CollectReward goes the other way: it encodes the next moment as UTC and passes it
 * with the drawn coins to PendingRewardCoins::Grant, which adds them to the pending count and not
 * to the balance. The decoded moment is cached by its text, so a changed store entry is picked up
 * at the next question.
 */
#include "services/DailyRewardManager.h"

#include <charconv>
#include <limits>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "services/PendingRewardCoins.h"
#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

namespace {
// Bit 63 is the sign bit, so Encode writes a negative decimal number and Decode has to parse a
// signed value before it looks at the bits.
constexpr std::uint64_t localMark = 1ull << 63;
constexpr std::uint64_t utcKindMark = 1ull << 62;
constexpr std::uint64_t ticksMask = utcKindMark - 1;
}  // namespace

void DailyRewardManager::awake() { ClaimInstance(instance_, *this, InstancePolicy::FirstStaysUntilEndOfFrame); }

DailyRewardManager::StoredMoment DailyRewardManager::Decode(std::string_view text) {
    if (text.empty()) return {};
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so the end is checked too: "123abc"
    // would otherwise pass as 123.
    if (error != std::errc() || end != text.data() + text.size()) return {StoredMoment::Kind::Unreadable};
    const auto bits = std::uint64_t(value);
    const nf::Ticks ticks{std::int64_t(bits & ticksMask)};
    if (ticks > nf::lastTick) return {StoredMoment::Kind::Unreadable};
    return {bits & localMark ? StoredMoment::Kind::LocalAsUtc : StoredMoment::Kind::Unconverted, ticks};
}

std::string DailyRewardManager::Encode(nf::UtcMoment moment) {
    return std::to_string(std::int64_t(std::uint64_t(moment.sinceEpoch.count()) | localMark));
}

// The view points into the string held by the store, so it must not be kept past a change of that
// entry; NextRewardTime copies the text it decodes.
std::string_view DailyRewardManager::StoredText() const {
    const nf::Store& store = nf::Runtime::current().store;
    const auto it = store.entries().find(NextRewardTimePPK);
    if (it == store.entries().end()) return {};
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    // Not a string at all: the store says so once and the reward is due.
    store.getString(NextRewardTimePPK);
    return {};
}

nf::LocalMoment DailyRewardManager::NextRewardTime() const {
    const std::string_view text = StoredText();
    // Both start out matching an empty text (no text, kind None), so with nothing stored even the
    // first call skips decoding.
    if (text != decodedText_) {
        decodedText_ = text;
        decoded_ = Decode(text);
    }
    const nf::WallClock& clock = nf::wallClock();
    switch (decoded_.kind) {
        case StoredMoment::Kind::LocalAsUtc: return clock.toLocal({decoded_.ticks});
        case StoredMoment::Kind::Unconverted: return {decoded_.ticks};
        case StoredMoment::Kind::Unreadable:
            // The text is remembered so that a caller asking every frame logs an unchanged bad
            // text once.
            if (warnedText_ != text) {
                warnedText_ = text;
                nf::Log::warn("daily reward: the stored moment " + nf::Log::quoted(text) +
                              " is not a moment; the reward is due now");
            }
            return clock.localNow();
        case StoredMoment::Kind::None: break;
    }
    return clock.localNow();
}

nf::Ticks DailyRewardManager::TimeUntilNextReward() const {
    const nf::LocalMoment next = NextRewardTime();
    return next - nf::wallClock().localNow();
}

bool DailyRewardManager::CanRewardNow() const { return TimeUntilNextReward() <= nf::Ticks::zero(); }

int DailyRewardManager::GetRandomReward() const {
    // The generator's integer range leaves out its top, so it is asked for one more; in 64 bits, as the top
    // may be the largest int.
    const std::int64_t top = std::int64_t(maxRewardValue) + 1;
    // When the top does not fit an int, the whole draw is shifted down by one and the result back
    // up: 50 to 2147483647 is drawn as 49 to 2147483646, then raised by one.
    const int drawn = top > std::numeric_limits<int>::max() ? nf::random().range(minRewardValue - 1, maxRewardValue) + 1
                                                            : nf::random().range(minRewardValue, int(top));
    // Integer division drops the remainder: a draw of 73 gives 70, and with the default bounds 100
    // comes only from drawing exactly 100.
    return drawn / 5 * 5;
}

int DailyRewardManager::CollectReward() {
    const int coins = GetRandomReward();
    const nf::WallClock& clock = nf::wallClock();
    const nf::Ticks period = std::chrono::hours(rewardHours) + std::chrono::minutes(rewardMinutes) +
                             std::chrono::seconds(rewardSeconds);
    const nf::UtcMoment next = clock.toUtc(clock.localNow() + period);
    const std::pair<std::string_view, nf::Store::Value> moment[] = {{NextRewardTimePPK, Encode(next)}};
    PendingRewardCoins::Grant(coins, moment);
    nf::Runtime::current().store.save();
    return coins;
}

}  // namespace ZuvedeviRarav
