#include "engine/RecyclingAllocator.h"

#include <new>

namespace nf {
namespace {

// Coroutine frames of the game are a few hundred bytes; bigger ones go straight to the system.
constexpr std::size_t granule = 64;
constexpr std::size_t classCount = 32;  // up to 2 KiB

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[classCount] = {};
std::size_t g_systemAllocations = 0;

std::size_t classOf(std::size_t size) { return (size + granule - 1) / granule - 1; }

}  // namespace

void* RecyclingAllocator::allocate(std::size_t size) {
    std::size_t c = classOf(size);
    if (c >= classCount) {
        ++g_systemAllocations;
        return ::operator new(size);
    }
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        return b;
    }
    ++g_systemAllocations;
    return ::operator new((c + 1) * granule);
}

void RecyclingAllocator::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    std::size_t c = classOf(size);
    if (c >= classCount) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = g_free[c];
    g_free[c] = b;
}

std::size_t RecyclingAllocator::systemAllocations() { return g_systemAllocations; }

}  // namespace nf
