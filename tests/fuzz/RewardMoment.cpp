// Any stored text for the daily reward's moment decodes to no moment, an unreadable one, or a moment inside
// the calendar that the machine's zone can convert; a moment the game wrote decodes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/WallClock.h"
#include "services/DailyRewardManager.h"

using ZuvedeviRarav::DailyRewardManager;
using Kind = DailyRewardManager::StoredMoment::Kind;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DailyRewardManager::StoredMoment decoded = DailyRewardManager::Decode(text);
    if ((decoded.kind == Kind::None) != text.empty()) std::abort();
    if (decoded.kind == Kind::None || decoded.kind == Kind::Unreadable) return 0;
    if (decoded.ticks < nf::Ticks::zero() || decoded.ticks > nf::lastTick) std::abort();
    if (decoded.kind == Kind::LocalAsUtc) {
        const nf::UtcMoment moment{decoded.ticks};
        const DailyRewardManager::StoredMoment again = DailyRewardManager::Decode(DailyRewardManager::Encode(moment));
        if (again.kind != Kind::LocalAsUtc || again.ticks != decoded.ticks) std::abort();
        // Whatever the zone, converting it must not crash or wrap around (the sanitizers watch).
        const nf::SystemWallClock clock;
        (void)clock.toLocal(moment);
    }
    return 0;
}
