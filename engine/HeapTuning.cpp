#include "engine/HeapTuning.h"

#include <cstddef>  // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nf {

void tuneHeap() {
#if defined(__GLIBC__)
    // glibc's own starting bound, kept: setting it is what stops the raising.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace nf
