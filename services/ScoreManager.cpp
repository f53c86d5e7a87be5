/*
 * Adds to the running score and carries a record on to the store. AddScore raises ScoreUpdated
 * before it compares, so those listeners still see the previous BestScore and HasNewBestScore; a
 * record is stored before BestScoreUpdated goes out.
 */
#include "services/ScoreManager.h"

#include <limits>

#include "engine/Runtime.h"
#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

namespace {
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}
}  // namespace

void ScoreManager::awake() { ClaimInstance(Instance, *this, InstancePolicy::FirstStays); }

void ScoreManager::start() { Reset(); }

void ScoreManager::Reset() {
    Score = 0;
    BestScore = nf::Runtime::current().store.getInt(BESTSCORE, 0);
    // Kept apart because BestScore rises along with the score in a record game, so comparing with
    // it afterwards would show no lead.
    bestAtReset_ = BestScore;
    HasNewBestScore = false;
}

void ScoreManager::AddScore(int amount) {
    Score = saturatingAdd(Score, amount);
    ScoreUpdated.raise(Score);
    // Set before the record is announced, so that its listeners already see it.
    HasNewBestScore = Score > BestScore;
    if (HasNewBestScore) UpdateHighScore(Score);
}

void ScoreManager::UpdateHighScore(int value) {
    // Equalling the best is no record: nothing is written or raised.
    if (BestScore >= value) return;
    BestScore = value;
    nf::Runtime::current().store.setInt(BESTSCORE, BestScore);
    BestScoreUpdated.raise(BestScore);
}

}  // namespace ZuvedeviRarav
