// The one shared, seedable random generator of the game.
#pragma once
#include <cstdint>

namespace nf {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ull) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    // Uniform in [min, max], both ends included.
    float range(float min, float max);
    // Uniform in [min, max), the maximum excluded; min when the range is empty.
    int range(int min, int max);
    // Uniform in [0, 1], both ends included.
    float value() { return range(0.0f, 1.0f); }

    std::uint64_t next();

private:
    std::uint64_t state_[2] = {};
};

}  // namespace nf
