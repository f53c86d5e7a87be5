// Ten minutes of game time played by the autoplay bot with a full merge board: what a frame costs, whether
// warm frames allocate, how much memory the game holds, and how fast a headless run simulates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/AutoplayBot.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/PeakMemory.h"
#include "bench/Report.h"
#include "bench/SideBySide.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"

namespace nf {
namespace {

constexpr int warmFrames = 600;
constexpr int measuredFrames = 10 * 60 * 60;
constexpr int firstSecondOfAScene = 60;

void GameSoakWithAutoplay(benchmark::State& state) {
    for (auto _ : state) {
        bench::markPeakMemory();
        bench::BenchRuntime runtime("soak");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        runtime->runFrame();
        while (!GameController::instance->AllSlotsOccupied()) GameController::instance->PlaceRandomItem();
        AutoplayBot::Set(runtime->world, true);
        for (int i = 0; i < warmFrames; ++i) runtime->runFrame();

        std::vector<double> ms;
        ms.reserve(measuredFrames);
        std::size_t warmAllocations = 0;
        int warmFrames = 0, allocatingFrames = 0, sceneBegan = -firstSecondOfAScene;
        const GameManager* game = GameManager::Instance.get();
        auto begun = std::chrono::steady_clock::now();
        for (int i = 0; i < measuredFrames; ++i) {
            std::size_t before = bench::heapAllocations();
            auto t0 = std::chrono::steady_clock::now();
            runtime->runFrame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            const std::size_t made = bench::heapAllocations() - before;
            // The frame that loads a scene (a restart) and the second after it build the new scene.
            if (GameManager::Instance.get() != game) {
                game = GameManager::Instance.get();
                sceneBegan = i;
            } else if (i > sceneBegan + firstSecondOfAScene) {
                ++warmFrames;
                warmAllocations += made;
                allocatingFrames += made != 0;
            }
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        double allocations = double(warmAllocations) / warmFrames;

        std::sort(ms.begin(), ms.end());
        bench::report("soak autoplay full board median", ms[ms.size() / 2], "ms/frame");
        bench::report("soak autoplay full board p99", ms[ms.size() * 99 / 100], "ms/frame");
        // Counted at the C library's level, in the frames after the first second of each scene.
        bench::report("soak autoplay heap allocations", allocations, "allocations/frame");
        bench::report("soak autoplay frames that allocated", 100.0 * allocatingFrames / warmFrames, "% of frames");
        // From the runtime's making on, game-over captures included.
        bench::report("soak autoplay peak memory", bench::peakMemoryMiB(), "MiB");
        bench::report("soak autoplay simulated frames", measuredFrames / wall, "frames/s");
    }
}
BENCHMARK(GameSoakWithAutoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two minutes of the same game drawn in every frame at 1080 x 1920 with the software renderer: the whole
// frame's cost, the blits beside the renderer's own blend, in turns of ten seconds each.
void GameDrawnEveryFrame(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchRuntime runtime("drawn");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        runtime->renderer.setAlwaysDraw(true);
        runtime->runFrame();
        while (!GameController::instance->AllSlotsOccupied()) GameController::instance->PlaceRandomItem();
        AutoplayBot::Set(runtime->world, true);
        for (int i = 0; i < warmFrames; ++i) runtime->runFrame();
        bench::SideBySide times{10 * 60};
        for (int i = 0; i < 2 * 60 * 60; ++i) times.run(*runtime, i);
        times.print("game drawn every frame, software, autoplay full board", true);
    }
}
BENCHMARK(GameDrawnEveryFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to the menu's first frame: the runtime, the art and sounds, the templates and the scene.
void GameStartUp(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto begun = std::chrono::steady_clock::now();
        bench::BenchRuntime runtime("startup");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        runtime->runFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    }
    std::sort(ms.begin(), ms.end());
    bench::report("start-up to the first frame median", ms[ms.size() / 2], "ms");
}
BENCHMARK(GameStartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
