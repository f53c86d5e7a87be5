// Counts every heap allocation of the benchmark process, so benchmarks can prove a warm frame allocates nothing.
#pragma once
#include <cstddef>

namespace nf::bench {

std::size_t heapAllocations();

}  // namespace nf::bench
