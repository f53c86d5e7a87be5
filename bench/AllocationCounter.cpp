#include "bench/AllocationCounter.h"

#include <pthread.h>

#include <cstddef>

// A sanitizer runtime owns malloc itself (wrapping it too would crash it while it starts), and offers hooks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NF_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NF_COUNT_THROUGH_SANITIZER 1
#endif
#endif

#include <execinfo.h>

#ifdef NF_COUNT_THROUGH_SANITIZER
// The sanitizer runtime's allocation hooks; GCC installs no header that declares them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                                         void (*onRelease)(const volatile void*));
#else
#include <errno.h>
#include <unistd.h>
#endif

namespace {

// Static initialisation runs on the main thread; until it has, nothing is counted.
const pthread_t g_main = pthread_self();
std::size_t g_allocations = 0;  // written and read on the main thread only
bool g_trace = false;
bool g_tracing = false;

// The stack of the allocation traced last, kept until asked for: whether it mattered is known only later.
void* g_stack[48];
int g_depth = 0;

// The first stack walk loads the unwinder, which allocates: done when tracing is asked for, not inside a
// measured frame.
void loadUnwinder() {
    static const bool loaded = [] {
        void* frame;
        return backtrace(&frame, 1) >= 0;
    }();
    (void)loaded;
}

void counted() {
    if (!pthread_equal(pthread_self(), g_main)) return;
    ++g_allocations;
    if (g_trace && !g_tracing) {
        g_trace = false;
        g_tracing = true;
        g_depth = backtrace(g_stack, 48);
        g_tracing = false;
    }
}

}  // namespace

std::size_t nf::bench::heapAllocations() { return g_allocations; }

void nf::bench::traceNextAllocation(bool on) {
    if (on) {
        loadUnwinder();
        g_depth = 0;
    }
    g_trace = on;
}

void nf::bench::printTracedAllocation() {
    if (g_depth > 0) backtrace_symbols_fd(g_stack, g_depth, 2);
}

#ifdef NF_COUNT_THROUGH_SANITIZER

namespace {
void onAllocation(const volatile void*, std::size_t) { counted(); }
void onRelease(const volatile void*) {}
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease);
}  // namespace

#else

// The C library's allocator under its own names, wrapped so that every caller (C++, SDL, SQLite, the C library
// itself) is seen.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    counted();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    counted();
    return __libc_realloc(block, size);
}
void free(void* block) { __libc_free(block); }
void* memalign(std::size_t alignment, std::size_t size) {
    counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    counted();
    return __libc_memalign(alignment, size);
}
void* valloc(std::size_t size) {
    counted();
    return __libc_memalign(std::size_t(sysconf(_SC_PAGESIZE)), size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    counted();
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
}

#endif
