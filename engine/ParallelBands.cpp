/*
 * Hands out the bands of a job through one atomic word, which the caller and the workers advance
 * by compare-and-swap. run() publishes the job and a zero count, then the claims, then the new
 * generation that workers watch. Threads call runOne() until no band is left, and run() returns
 * once done_ reaches the band count. The object holds one job at a time, so calls to run() must
 * not overlap.
 */
#include "engine/ParallelBands.h"

#include <algorithm>
#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace nf {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool threadsAvailable = false;
#else
constexpr bool threadsAvailable = true;
#endif
// About 10 microseconds: enough to catch a job that follows at once; waiting longer for the next job of a
// frame cost a windowed game a tenth of a core in spinning and gained nothing measurable.
constexpr int spinsBeforeSleep = 400;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Generation in the upper 32 bits, band count in the next 16, next band in the lowest 16:
// generation 2 with 5 bands, 3 of them claimed, is 0x0000000200050003.
std::uint32_t generationOf(std::uint64_t claims) { return std::uint32_t(claims >> 32); }
int bandsOf(std::uint64_t claims) { return int((claims >> 16) & 0xffff); }
int nextOf(std::uint64_t claims) { return int(claims & 0xffff); }
}  // namespace

ParallelBands::ParallelBands(int threads) {
    const int workers = threadsAvailable ? std::max(threads, 1) - 1 : 0;
    workers_.reserve(std::size_t(workers));
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

ParallelBands::~ParallelBands() {
    // Set before the generation changes: a worker woken by the new number must find the flag, or
    // it would find no band, sleep again and leave join() waiting.
    stopping_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    generation_.notify_all();
    for (auto& w : workers_) w.join();
}

int ParallelBands::threadsHere() {
    if (!threadsAvailable) return 1;
    int cores = int(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(cores, 1, 8);
}

void ParallelBands::run(int bands, Job job, void* context, int helpers) {
    if (bands <= 0) return;
    if (workers_.empty() || bands == 1 || bands > maxShared || helpers <= 0) {
        for (int b = 0; b < bands; ++b) job(context, b);
        return;
    }
    job_.store(job, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    const std::uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
    claims_.store(std::uint64_t(generation) << 32 | std::uint64_t(bands) << 16, std::memory_order_release);
    generation_.store(generation, std::memory_order_release);
    // The caller takes bands too, so 4 bands wake at most 3 workers.
    const int woken = std::min({helpers, bands - 1, int(workers_.size())});
    if (woken == int(workers_.size())) generation_.notify_all();
    else for (int i = 0; i < woken; ++i) generation_.notify_one();
    while (runOne(generation)) {
    }
    for (int spins = 0; done_.load(std::memory_order_acquire) != bands; ++spins)
        if (spins < spinsBeforeSleep) pause();
        else std::this_thread::yield();
}

bool ParallelBands::runOne(std::uint32_t generation) {
    std::uint64_t claims = claims_.load(std::memory_order_acquire);
    for (;;) {
        if (generationOf(claims) != generation || nextOf(claims) >= bandsOf(claims)) return false;
        // Adding 1 touches only the next-band bits, as the test above stops them at the band
        // count. A failed exchange reloads claims, so both tests run again.
        if (claims_.compare_exchange_weak(claims, claims + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    // The job cannot end before this band is done, so its job and context stay as they were published.
    job_.load(std::memory_order_relaxed)(context_.load(std::memory_order_relaxed), nextOf(claims));
    // Pairs with the acquire load in run(), so the caller sees what the band wrote.
    done_.fetch_add(1, std::memory_order_release);
    return true;
}

void ParallelBands::work() {
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t generation = generation_.load(std::memory_order_acquire);
        for (int spins = 0; generation == seen && spins < spinsBeforeSleep; ++spins) {
            pause();
            generation = generation_.load(std::memory_order_acquire);
        }
        if (generation == seen) {
            // Returns at once if the number has already moved on from seen, so a job published
            // just before the sleep is not missed.
            generation_.wait(seen, std::memory_order_acquire);
            continue;
        }
        if (stopping_.load(std::memory_order_acquire)) return;
        seen = generation;
        while (runOne(generation)) {
        }
    }
}

}  // namespace nf
