// When the timed coin reward may be collected and what it is worth. The moment of the next collection is kept
// in the store as a UTC instant, so changing the time zone does not move it; a period (six hours by default)
// after each collection the reward is due again. One instance serves every scene.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "platform/WallClock.h"

namespace ZuvedeviRarav {

class DailyRewardManager : public nf::Behaviour<DailyRewardManager> {
    static inline nf::Ref<DailyRewardManager> instance_;

public:
    static constexpr std::string_view NextRewardTimePPK = "ZUVEDEVIRARAV_DAILY_REWARD_TIME";

    // Read by everyone; only the manager's own creation hook sets it.
    static inline const nf::Ref<DailyRewardManager>& Instance = instance_;

    // The waiting period after a collection.
    int rewardHours = 6;
    int rewardMinutes = 0;
    int rewardSeconds = 0;
    // The draw, both ends included, before it is cut down to a multiple of five.
    int minRewardValue = 50;
    int maxRewardValue = 100;

    // What the stored text says. Ticks of the 100-ns clock since 0001-01-01 in the low 62 bits; bit 63 set
    // marks them as a UTC instant of a local moment, bit 63 clear as a moment of unspecified (bit 62 clear)
    // or UTC (bit 62 set) kind whose ticks are taken as they are.
    struct StoredMoment {
        enum class Kind { None, LocalAsUtc, Unconverted, Unreadable };
        Kind kind = Kind::None;
        nf::Ticks ticks{0};
    };
    static StoredMoment Decode(std::string_view text);
    static std::string Encode(nf::UtcMoment moment);

    // The next collection moment in local time; now when none is stored or the stored text is unreadable.
    nf::LocalMoment NextRewardTime() const;
    // Negative once the moment has passed.
    nf::Ticks TimeUntilNextReward() const;
    bool CanRewardNow() const;
    // A multiple of five at or below a uniform draw from minRewardValue to maxRewardValue.
    int GetRandomReward() const;
    // Collects the reward: draws it, sets the next moment a period from now and grants the coins, the moment
    // and the coins in one transaction, saved at once. Returns the coins granted; the caller shows them
    // being counted in. It does not ask whether the reward is due.
    // It does the work of resetting the moment, saving it and drawing the coins in one call (there is no
    // ResetNextRewardTime or SaveNextRewardTime): written apart, a kill between the writes would lose the reward
    // or grant it twice. Reading the moment (GetNextRewardTime) is NextRewardTime().
    int CollectReward();

    void awake() override;

private:
    std::string_view StoredText() const;

    // The last text decoded, so that a frame that asks again costs no parsing.
    mutable std::string decodedText_;
    mutable StoredMoment decoded_;
    mutable std::string warnedText_;
};

}  // namespace ZuvedeviRarav
