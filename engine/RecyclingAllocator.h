// Size-classed free lists for short-lived blocks (coroutine frames): after warm-up, steady play allocates nothing.
#pragma once
#include <cstddef>

namespace nf {

class RecyclingAllocator {
public:
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
    // Blocks obtained from the system so far; a benchmark reads it to prove the pool is warm.
    static std::size_t systemAllocations();
};

}  // namespace nf
