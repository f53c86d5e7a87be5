// 10,000 routines waiting a frame at a time, as pooled balls and bullets do during play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "engine/GameObject.h"

namespace nf {
namespace {

// Each routine adds one to ticks and suspends until the next frame, so a frame costs one resume
// per routine and almost nothing else.
class Ticker : public Behaviour<Ticker> {
public:
    // Shared by all the routines started on the same component.
    int ticks = 0;
    Routine tick() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
};

void RoutinesResumedEveryFrame(benchmark::State& state) {
    bench::BenchRuntime runtime("routines");
    constexpr int objects = 100, perObject = 100;
    for (int i = 0; i < objects; ++i) {
        auto& t = runtime->world.create("ticker").addComponent<Ticker>();
        // The 100 routines on each of 100 objects are separate coroutines, which makes the 10,000
        // in the reported names.
        for (int r = 0; r < perObject; ++r) t.startRoutine(t.tick());
    }
    for (int warm = 0; warm < 10; ++warm) runtime->runFrame();

    std::vector<double> ms;
    // Reserved before the allocation counter is read, so that storing the times neither counts as
    // an allocation nor regrows the vector during the run.
    ms.reserve(std::size_t(state.max_iterations));
    std::size_t allocationsBefore = bench::heapAllocations();
    for (auto _ : state) {
        auto begun = std::chrono::steady_clock::now();
        runtime->runFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    }
    double perFrame = double(bench::heapAllocations() - allocationsBefore) / double(ms.size());
    // Puts only the middle element in its sorted place, which is all the median needs; the average
    // above uses just the number of times, so order does not matter there.
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    bench::report("routines 10000 median", ms[ms.size() / 2], "ms/frame");
    bench::report("routines 10000 heap allocations", perFrame, "allocations/frame");
}
BENCHMARK(RoutinesResumedEveryFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
