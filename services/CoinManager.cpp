/*
 * Keeps a working copy of the balance in memory and mirrors it to the store. Each add or remove
 * works out a clamped balance from the copy and hands it to SetBalance, which updates the copy,
 * writes the store and only then raises the event. Changes build on the copy and not on the stored
 * value, so Reset has to load it before the first change.
 */
#include "services/CoinManager.h"

#include <limits>

#include "engine/Runtime.h"
#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

namespace {
// A balance edited by hand to the edge of the range must not wrap round to a debt.
std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    // Summed in 64 bits so that the range tests see the true result: 2147483600 + 100 makes
    // 2147483700 here and comes back as 2147483647.
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(sum);
}
}  // namespace

void CoinManager::awake() { ClaimInstance(Instance, *this, InstancePolicy::FirstStays); }

void CoinManager::start() { Reset(); }

void CoinManager::Reset() { currentCoins = nf::Runtime::current().store.getInt(PPK_COINS, initialCoins); }

void CoinManager::AddCoins(int amount) { SetBalance(saturatingAdd(currentCoins, amount)); }

void CoinManager::AddCoins(int amount, const std::pair<std::string_view, nf::Store::Value>& alongside) {
    SetBalance(saturatingAdd(currentCoins, amount), &alongside);
}

// Widened before it is negated, because the lowest int has no positive counterpart in 32 bits.
void CoinManager::RemoveCoins(int amount) { SetBalance(saturatingAdd(currentCoins, -std::int64_t(amount))); }

void CoinManager::RemoveCoins(int amount, const std::pair<std::string_view, nf::Store::Value>& bought) {
    SetBalance(saturatingAdd(currentCoins, -std::int64_t(amount)), &bought, Order::BalanceLast);
}

void CoinManager::SetBalance(std::int32_t balance, const std::pair<std::string_view, nf::Store::Value>* alongside,
                             Order order) {
    currentCoins = balance;
    nf::Store& store = nf::Runtime::current().store;
    if (alongside) {
        const std::pair<std::string_view, nf::Store::Value> coins{PPK_COINS, currentCoins};
        const std::pair<std::string_view, nf::Store::Value> changes[] = {
            order == Order::BalanceFirst ? coins : *alongside, order == Order::BalanceFirst ? *alongside : coins};
        store.setMany(changes);
    } else {
        store.setInt(PPK_COINS, currentCoins);
    }
    CoinsUpdated.raise(currentCoins);
}

}  // namespace ZuvedeviRarav
