// Upgrade prices: a base price doubled once per level bought, in 64 bits that stop at the ends of their
// range instead of wrapping, so that no stored level, however large, makes a price small or negative.
#pragma once
#include <cstdint>
#include <limits>

namespace UpgradePrice {

// price × 2^times, or the end of the 64-bit range on the price's side when that does not fit.
constexpr std::int64_t Doubled(std::int64_t price, std::int64_t times) {
    if (price == 0 || times <= 0) return price;
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    if (times >= 63) return price > 0 ? most : least;
    if (price > (most >> times)) return most;
    if (price < (least >> times)) return least;
    return price * (std::int64_t(1) << times);
}

// The price of the level after `level`: the base up to level 1, then twice as much with each level above it.
constexpr std::int64_t OfNextLevel(std::int64_t base, int level) { return level >= 2 ? Doubled(base, level - 1) : base; }

}  // namespace UpgradePrice
