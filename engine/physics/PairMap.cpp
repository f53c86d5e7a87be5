// Half full at most, so a probe run stays a few entries long.
#include "engine/physics/PairMap.h"

namespace nf::physics {

// Needs a table that is not empty. The capacity is a power of two, so the mask wraps the index,
// and half the slots being free guarantees the loop ends.
std::size_t PairMap::locate(std::uint64_t key) const {
    std::size_t mask = entries_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask)
        if (entries_[i].key == key || entries_[i].key == 0) return i;
}

const std::uint32_t* PairMap::find(std::uint64_t key) const {
    if (entries_.empty()) return nullptr;
    const Entry& e = entries_[locate(key)];
    return e.key == key ? &e.value : nullptr;
}

void PairMap::insert(std::uint64_t key, std::uint32_t value) {
    // Grows before locating, because growing moves the entries. With 64 slots the 33rd entry
    // triggers it: 66 > 64.
    if ((count_ + 1) * 2 > entries_.size()) grow();
    entries_[locate(key)] = {key, value};
    ++count_;
}

void PairMap::assign(std::uint64_t key, std::uint32_t value) {
    if (entries_.empty()) return;
    Entry& e = entries_[locate(key)];
    if (e.key == key) e.value = value;
}

void PairMap::erase(std::uint64_t key) {
    if (entries_.empty()) return;
    std::size_t mask = entries_.size() - 1;
    std::size_t hole = locate(key);
    if (entries_[hole].key != key) return;
    // Pull back every later entry of the run whose home does not lie strictly after the hole.
    for (std::size_t j = (hole + 1) & mask; entries_[j].key != 0; j = (j + 1) & mask) {
        std::size_t h = home(entries_[j].key);
        // With the hole at 3 and j at 5, homes 4 and 5 stay and home 3 moves back. Wrapped, with
        // the hole at 62 and j at 1, homes 63, 0 and 1 stay.
        bool staysPut = hole < j ? (hole < h && h <= j) : (hole < h || h <= j);
        if (staysPut) continue;
        entries_[hole] = entries_[j];
        hole = j;
    }
    entries_[hole].key = 0;
    --count_;
}

void PairMap::grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    std::size_t capacity = old.empty() ? 64 : old.size() * 2;
    entries_.assign(capacity, Entry{});
    shift_ = 64;
    // 64 slots take six halvings, so shift_ becomes 58 and home() yields 0..63.
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    count_ = 0;
    for (const Entry& e : old)
        if (e.key != 0) insert(e.key, e.value);
}

}  // namespace nf::physics
