// Coins that a reward has granted but that are not in the balance yet. They are kept in the store, so that a
// count cut short, a quit or a kill loses none of them: the one who grants writes them in the same transaction
// as the fact that earned them, and each coin credited leaves them in the same transaction as it enters the
// balance.
#pragma once
#include <span>
#include <string_view>
#include <utility>

#include "engine/Store.h"

namespace ZuvedeviRarav::PendingRewardCoins {

inline constexpr std::string_view PPK_PENDING = "ZUVEDEVIRARAV_REWARD_COINS_PENDING";

// What is still to be credited; a stored value below zero (edited by hand) counts as none.
int Count();
// Adds to what is pending, together with the other changes given, in one transaction.
void Grant(int coins, std::span<const std::pair<std::string_view, nf::Store::Value>> alongside = {});
// Moves one pending coin into the balance; false when none is pending or there is no balance to credit.
bool CreditOne();
// Moves everything pending into the balance at once; returns how many coins that was.
int CreditAll();

}  // namespace ZuvedeviRarav::PendingRewardCoins
