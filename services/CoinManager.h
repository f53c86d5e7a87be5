// The player's coin balance: kept in the store after every change and announced to whoever listens.
// One instance serves every scene.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/StaticEvent.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Store.h"

namespace ZuvedeviRarav {

class CoinManager : public nf::Behaviour<CoinManager> {
public:
    static constexpr std::string_view PPK_COINS = "TIDEWELL_COINS";

    static inline nf::Ref<CoinManager> Instance;
    // Raised with the new balance after every change.
    static inline StaticEvent<int> CoinsUpdated;

    // What a player with no stored balance starts with.
    std::int32_t initialCoins = 0;

    int Coins() const { return currentCoins; }

    // The stored balance, or initialCoins when none is stored; raises nothing.
    void Reset();
    // Neither tests the balance (buyers test affordability first), so it may go below zero; both saturate at
    // the ends of the 32-bit range rather than wrap round.
    void AddCoins(int amount);
    // Also writes another key in the same transaction as the balance, for a fact that must change with it.
    void AddCoins(int amount, const std::pair<std::string_view, nf::Store::Value>& alongside);
    void RemoveCoins(int amount);
    // Pays for a purchase: the purchase's own change first, then the lowered balance, in one transaction, so
    // that a kill can neither give the purchase away nor take the coins for nothing.
    void RemoveCoins(int amount, const std::pair<std::string_view, nf::Store::Value>& bought);

    void awake() override;
    void start() override;

private:
    enum class Order { BalanceFirst, BalanceLast };
    void SetBalance(std::int32_t balance, const std::pair<std::string_view, nf::Store::Value>* alongside = nullptr,
                    Order order = Order::BalanceFirst);

    std::int32_t currentCoins = 0;
};

}  // namespace ZuvedeviRarav
