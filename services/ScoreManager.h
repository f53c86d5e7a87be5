// The score of the running game and the best score ever, which is kept in the store and never lowered.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/StaticEvent.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace ZuvedeviRarav {

class ScoreManager : public nf::Behaviour<ScoreManager> {
public:
    static constexpr std::string_view BESTSCORE = "BESTSCORE";

    static inline nf::Ref<ScoreManager> Instance;
    // Raised with the new score on every change, and with the new best score on every record.
    static inline StaticEvent<int> ScoreUpdated;
    static inline StaticEvent<int> BestScoreUpdated;

    std::int32_t Score = 0;
    std::int32_t BestScore = 0;
    // Whether the latest AddScore set a record.
    bool HasNewBestScore = false;
    // Whether this game (since the last Reset) went past the best score it started with.
    bool BeatBestThisGame() const { return Score > bestAtReset_; }

    // A new game: no score yet, the best score as stored.
    void Reset();
    // Saturates at the ends of the 32-bit range rather than wrapping round.
    void AddScore(int amount);
    void UpdateHighScore(int value);

    void awake() override;
    void start() override;

private:
    std::int32_t bestAtReset_ = 0;
};

}  // namespace ZuvedeviRarav
