#include "engine/SqliteMemory.h"

#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/Log.h"

namespace nf {
namespace {

// Every block starts with a header that says how big it is: its class's size, or the exact size with the
// top bit set for a block taken straight from the system.
constexpr std::size_t header = 16;
constexpr std::size_t direct = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);
constexpr std::size_t largestClass = 1024 * 1024;
constexpr std::size_t classCount = 8 + (20 - 8) * 4;
// An empty class takes this many bytes' worth of blocks at once (one block at least).
constexpr std::size_t runBytes = 64 * 1024;

// Steps of 32 bytes up to 256, then four steps to each doubling.
std::size_t classSize(std::size_t bytes) {
    if (bytes <= 256) return (bytes + 31) / 32 * 32;
    const std::size_t step = std::bit_floor(bytes - 1) / 4;
    return (bytes + step - 1) / step * step;
}

std::size_t classIndex(std::size_t size) {
    if (size <= 256) return size / 32 - 1;
    const std::size_t power = std::bit_floor(size - 1);
    const int exponent = std::countr_zero(power);
    return 8 + std::size_t(exponent - 8) * 4 + (size - power) / (power / 4) - 1;
}

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_lock;
FreeBlock* g_free[classCount] = {};

std::size_t& sizeOf(void* block) { return *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(block) - header); }

// A run of blocks of the class from the system; the lock is held.
bool fill(std::size_t size) {
    const std::size_t c = classIndex(size);
    const std::size_t count = std::max<std::size_t>(1, runBytes / size);
    auto* run = static_cast<unsigned char*>(std::malloc(size * count));
    if (!run) return false;
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(run + i * size + header);
        b->next = g_free[c];
        g_free[c] = b;
    }
    return true;
}

void* take(int bytes) {
    if (bytes <= 0) return nullptr;
    const std::size_t size = classSize(std::size_t(bytes) + header);
    if (size > largestClass) {
        auto* raw = static_cast<unsigned char*>(std::malloc(std::size_t(bytes) + header));
        if (!raw) return nullptr;
        *reinterpret_cast<std::size_t*>(raw) = std::size_t(bytes) | direct;
        return raw + header;
    }
    const std::size_t c = classIndex(size);
    std::lock_guard hold(g_lock);
    if (!g_free[c] && !fill(size)) return nullptr;
    FreeBlock* b = g_free[c];
    g_free[c] = b->next;
    sizeOf(b) = size;
    return b;
}

void give(void* block) {
    if (!block) return;
    const std::size_t size = sizeOf(block);
    if (size & direct) {
        std::free(static_cast<unsigned char*>(block) - header);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    std::lock_guard hold(g_lock);
    b->next = g_free[classIndex(size)];
    g_free[classIndex(size)] = b;
}

int usable(void* block) {
    const std::size_t size = sizeOf(block);
    return int(size & direct ? size & ~direct : size - header);
}

void* resize(void* block, int bytes) {
    if (!block) return take(bytes);
    if (bytes <= 0) {
        give(block);
        return nullptr;
    }
    const int have = usable(block);
    // Within its class a block already has room; moving it would only copy.
    if (!(sizeOf(block) & direct) && std::size_t(bytes) <= std::size_t(have) &&
        classSize(std::size_t(bytes) + header) == sizeOf(block))
        return block;
    void* moved = take(bytes);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::size_t(std::min(have, bytes)));
    give(block);
    return moved;
}

int roundUp(int bytes) {
    const std::size_t size = classSize(std::size_t(bytes) + header);
    return size > largestClass ? (bytes + 7) / 8 * 8 : int(size - header);
}

int initialise(void*) { return SQLITE_OK; }
void shutDown(void*) {}

}  // namespace

void useRecycledSqliteMemory() {
    static const bool done = [] {
        static const sqlite3_mem_methods methods{take, give, resize, usable, roundUp, initialise, shutDown, nullptr};
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
            Log::dev("SQLite was in use before the store: it keeps the system's allocator");
            return true;
        }
        // A checkpoint of a full write-ahead log (a thousand pages, SQLite's own bound) takes two blocks of
        // two bytes a page, a scratch index and the iterator that holds one with its own few fields: their
        // classes are filled now, so that the first checkpoint, which comes in the middle of play, asks the
        // system for nothing.
        constexpr std::size_t fullLog = 1000 * 2;
        std::lock_guard hold(g_lock);
        fill(classSize(fullLog + header));
        fill(classSize(fullLog + 128 + header));
        return true;
    }();
    (void)done;
}

}  // namespace nf
