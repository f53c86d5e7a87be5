// What the game-over panel costs per frame, headless: the main screen polling the daily reward's count-down
// (the stored moment, the clock and the zone, the label once a second) while the coin pop-up counts a reward in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "content/Scenes.h"
#include "gameplay/GameManager.h"
#include "screens/UIManager.h"

namespace nf {
namespace {

// Frames in one phase of the panel: the median cost and the heap allocations a frame.
void measure(Runtime& runtime, const char* phase, int frames) {
    std::vector<double> ms;
    ms.reserve(std::size_t(frames));
    const std::size_t allocationsBefore = bench::heapAllocations();
    for (int i = 0; i < frames; ++i) {
        const auto begun = std::chrono::steady_clock::now();
        runtime.runFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    }
    const double perFrame = double(bench::heapAllocations() - allocationsBefore) / double(ms.size());
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    bench::report(std::string("game-over panel ") + phase + " median", ms[ms.size() / 2], "ms/frame");
    bench::report(std::string("game-over panel ") + phase + " heap allocations", perFrame, "allocations/frame");
}

void GameOverPanel(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchRuntime runtime("gameover");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        runtime->runFrame();
        GameManager::Instance->PlayingGame();
        GameManager::Instance->GameOver();
        for (int i = 0; i < 60; ++i) runtime->runFrame();
        UIManager::Instance->DailyRewardBtn();
        for (int i = 0; i < 40; ++i) runtime->runFrame();  // the pop-up shown, its routine made
        // Each coin counted in is one store transaction (the balance and what is left pending).
        measure(*runtime, "counting a reward in", 180);
        for (int i = 0; i < 600; ++i) runtime->runFrame();  // the count and the sunburst over
        measure(*runtime, "with the daily count-down", 600);
    }
}
BENCHMARK(GameOverPanel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
