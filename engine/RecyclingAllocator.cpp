#include "engine/RecyclingAllocator.h"

#include <new>

namespace nf {
namespace {

// Coroutine frames of the game are a few hundred bytes; bigger ones go straight to the system.
constexpr std::size_t granule = 64;
constexpr std::size_t classCount = 32;  // up to 2 KiB
// Frames are taken from the system this many at a time; they are never given back, only recycled. Small
// frames (a bullet's flight, an effect's wait) come in crowds: one per pooled object in play at once.
constexpr std::size_t blocksPerRun = 256;
constexpr std::size_t smallBlocksPerRun = 1024;
constexpr std::size_t smallBlock = 256;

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
    // An empty class takes a run of blocks at once: a burst of routines (a volley's bullets, say) then
    // finds its frames ready instead of asking the system for each during play.
    ++g_systemAllocations;
    const std::size_t blockSize = (c + 1) * granule;
    const std::size_t blocks = blockSize <= smallBlock ? smallBlocksPerRun : blocksPerRun;
    auto* run = static_cast<unsigned char*>(::operator new(blockSize * blocks));
    for (std::size_t i = blocks - 1; i > 0; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(run + i * blockSize);
        b->next = g_free[c];
        g_free[c] = b;
    }
    return run;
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
