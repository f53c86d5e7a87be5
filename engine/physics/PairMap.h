// Finds the contact of a pair of proxies in constant time: an open-addressing map from the pair's
// stamps to the contact's index, linear probing, deletion by shifting back (no tombstones to age).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nf::physics {

class PairMap {
public:
    // Stamps are never zero, so no pair has the key zero that marks a free slot.
    static std::uint64_t key(std::uint32_t a, std::uint32_t b) {
        return a < b ? std::uint64_t(a) << 32 | b : std::uint64_t(b) << 32 | a;
    }

    const std::uint32_t* find(std::uint64_t key) const;
    // The key must not be present yet.
    void insert(std::uint64_t key, std::uint32_t value);
    void assign(std::uint64_t key, std::uint32_t value);
    void erase(std::uint64_t key);
    // Room for count pairs without growing.
    void reserve(std::size_t count) {
        while ((count + 1) * 2 > entries_.size()) grow();
    }

private:
    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
    };
    std::size_t home(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    std::size_t locate(std::uint64_t key) const;
    void grow();

    std::vector<Entry> entries_;
    std::size_t count_ = 0;
    int shift_ = 64;
};

}  // namespace nf::physics
