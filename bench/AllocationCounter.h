// Counts the heap allocations of the main thread at the C library's level (malloc, calloc, realloc and the
// aligned forms, so operator new and every library's own allocations too), so that benchmarks and tests can
// prove a warm frame allocates nothing. Linked into the benchmark and test programs only.
//
// What it guarantees:
// - Every allocation made on the thread that started the program counts once; other threads (the audio
//   mixer, the ad network's worker) are not counted, so a count is the same from run to run.
// - Under the address sanitizer the count comes from its allocation hooks, elsewhere from wrapping the C
//   library's allocator; both see the same calls.
// - traceNextAllocation(true) keeps the call stack of the next counted allocation (and forgets an older one);
//   printTracedAllocation() writes it to stderr, its functions by their linker names.
#pragma once
#include <cstddef>

namespace nf::bench {

std::size_t heapAllocations();
void traceNextAllocation(bool on);
void printTracedAllocation();

}  // namespace nf::bench
