#include "engine/Random.h"

namespace nf {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    state_[0] = splitmix(seed);
    state_[1] = splitmix(seed);
}

// xorshift128+: fast, good enough for gameplay, and identical on every platform for a given seed.
std::uint64_t Random::next() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

float Random::range(float min, float max) {
    // 2^24 + 1 equally likely steps so that both ends can come up.
    constexpr std::uint64_t steps = (1ull << 24) + 1;
    double u = double(next() % steps) / double(steps - 1);
    return float(min + (double(max) - double(min)) * u);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Reject the top sliver so every value is equally likely.
    std::uint64_t limit = ~0ull - (~0ull % span);
    std::uint64_t r;
    do r = next(); while (r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % span));
}

}  // namespace nf
