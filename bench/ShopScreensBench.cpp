// What the upgrade and character screens cost per frame, headless: the upgrade screen polling its labels and
// buttons, and the character row under a finger that drags it to and fro, lets go and lets it snap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "content/Scenes.h"

namespace nf {
namespace {

// Two seconds of a hand on the row: a second of dragging, then a second to let the snap land.
void handOnTheRow(Runtime& runtime, int frame) {
    using K = PointerEvent::Kind;
    const int phase = frame % 120;
    const float x = 540 + 300 * std::sin(float(frame) * 0.1f);
    if (phase == 0) runtime.input.inject({K::Press, {x, 1280}});
    else if (phase < 60) runtime.input.inject({K::Move, {x, 1280}});
    else if (phase == 60) runtime.input.inject({K::Release, {x, 1280}});
}

void measure(benchmark::State& state, const std::string& scene, bool dragged) {
    bench::BenchRuntime runtime(scene);
    registerScenes(runtime->world);
    runtime->world.loadSceneNow(scene);
    int frame = 0;
    auto step = [&] {
        if (dragged) handOnTheRow(*runtime, frame);
        runtime->runFrame();
        ++frame;
    };
    for (int warm = 0; warm < 240; ++warm) step();  // two rounds of dragging, so every routine has been made once
    std::vector<double> ms;
    ms.reserve(std::size_t(state.max_iterations));
    const std::size_t allocationsBefore = bench::heapAllocations();
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    }
    const double perFrame = double(bench::heapAllocations() - allocationsBefore) / double(ms.size());
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    bench::report(scene + " screen median", ms[ms.size() / 2], "ms/frame");
    bench::report(scene + " screen heap allocations", perFrame, "allocations/frame");
}

void UpgradeScreen(benchmark::State& state) { measure(state, "Upgrade", false); }
BENCHMARK(UpgradeScreen)->Iterations(600)->Unit(benchmark::kMillisecond);

void CharacterScreenDragged(benchmark::State& state) { measure(state, "Character", true); }
BENCHMARK(CharacterScreenDragged)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
