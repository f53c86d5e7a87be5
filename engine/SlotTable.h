// The slots of the runtime's object, routine and trigger-proxy tables: handed out and taken back through a
// free list, each with a generation, so that a handle (index, generation) to a slot that was taken back, and
// perhaps handed out again, is known to be stale.
//
// What it guarantees:
// - acquire() reuses the most recently released slot, else appends one (size() grows by one). The owner's data
//   of a slot lives in the slot itself, next to its generation, so a check and the use that follows it read
//   one place; a reused slot keeps what its last holder left, for the owner to set afresh.
// - live(index, generation) is true only from acquire() to release() of the holder of that generation; a
//   generation is never 0, so a zeroed handle is never live.
// - Generations count up per slot, or, with ProcessWide, are unique across every table of the process, so a
//   handle kept from an earlier world (a static, a test) can never name an object of a later one.
// - Nothing allocates once the table has grown to its largest size (or was reserved for it); release() never
//   allocates.
#pragma once
#include <cstdint>
#include <vector>

namespace nf {

std::uint32_t nextProcessGeneration();

template <class T>
class SlotTable {
public:
    enum class Generations { PerSlot, ProcessWide };
    explicit SlotTable(Generations generations = Generations::PerSlot) : processWide_(generations == Generations::ProcessWide) {}

    struct Acquired {
        std::uint32_t index;
        std::uint32_t generation;
    };
    Acquired acquire() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = std::uint32_t(slots_.size());
            slots_.emplace_back();
            // Every slot may come back at once: the free list keeps room for all of them.
            if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        }
        Slot& s = slots_[index];
        s.generation = processWide_ ? nextProcessGeneration() : (s.generation + 1 == 0 ? 1 : s.generation + 1);
        s.live = true;
        return {index, s.generation};
    }
    // Room for count slots without growing.
    void reserve(std::uint32_t count) {
        slots_.reserve(count);
        free_.reserve(count);
    }
    void release(std::uint32_t index) {
        slots_[index].live = false;
        free_.push_back(index);
    }
    bool live(std::uint32_t index, std::uint32_t generation) const {
        return index < slots_.size() && slots_[index].live && slots_[index].generation == generation;
    }
    bool live(std::uint32_t index) const { return slots_[index].live; }
    // As live(index, generation), for an index known to be in the table (one the table handed out).
    bool holds(std::uint32_t index, std::uint32_t generation) const {
        const Slot& s = slots_[index];
        return s.live && s.generation == generation;
    }
    // The generation of the slot's current or latest holder.
    std::uint32_t generation(std::uint32_t index) const { return slots_[index].generation; }
    std::uint32_t size() const { return std::uint32_t(slots_.size()); }

    T& operator[](std::uint32_t index) { return slots_[index].value; }
    const T& operator[](std::uint32_t index) const { return slots_[index].value; }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 0;
        bool live = false;
    };

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    bool processWide_;
};

}  // namespace nf
