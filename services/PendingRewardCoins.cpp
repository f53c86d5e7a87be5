#include "services/PendingRewardCoins.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/CoinManager.h"

namespace ZuvedeviRarav::PendingRewardCoins {

int Count() { return std::max(0, nf::Runtime::current().store.getInt(PPK_PENDING, 0)); }

void Grant(int coins, std::span<const std::pair<std::string_view, nf::Store::Value>> alongside) {
    // Added in 64 bits so that the sum cannot overflow before it is capped below; a negative grant
    // adds nothing.
    const std::int64_t total = std::int64_t(Count()) + std::max(coins, 0);
    std::vector<std::pair<std::string_view, nf::Store::Value>> changes(alongside.begin(), alongside.end());
    changes.emplace_back(PPK_PENDING, std::int32_t(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
    nf::Runtime::current().store.setMany(changes);
}

// No balance is a real case, not a miswired scene: as the game quits, the coin service may go before the screen
// that credits what is pending; the coins stay pending in the store for the next start.
bool CreditOne() {
    const int pending = Count();
    CoinManager* coins = CoinManager::Instance.get();
    // Without a CoinManager the coins simply stay pending.
    if (pending == 0 || !coins) return false;
    coins->AddCoins(1, {PPK_PENDING, pending - 1});
    return true;
}

int CreditAll() {
    const int pending = Count();
    CoinManager* coins = CoinManager::Instance.get();
    if (pending == 0 || !coins) return 0;
    coins->AddCoins(pending, {PPK_PENDING, 0});
    nf::Log::info("credited the " + std::to_string(pending) + " reward coins not counted yet");
    return pending;
}

}  // namespace ZuvedeviRarav::PendingRewardCoins
