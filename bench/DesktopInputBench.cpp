// Keys and the pause in a full game: what a frame costs while keys steer and shortcut keys are pressed every
// other frame, and what a paused frame costs with the same keys going. The paused frames tell whether the
// input path allocates: in play, the pools' growth as the game ramps up would hide it (see the soak).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "content/Scenes.h"
#include "engine/Time.h"
#include "gameplay/GameManager.h"
#include "merge/GameController.h"
#include "screens/PauseController.h"

namespace nf {
namespace {

constexpr int warmFrames = 300;
constexpr int measuredFrames = 60 * 60;

struct Measured {
    double medianMs = 0;
    double allocationsPerFrame = 0;
};


Measured measure(Runtime& runtime, const std::function<void(int)>& input) {
    std::vector<double> ms;
    ms.reserve(measuredFrames);
    const std::size_t before = bench::heapAllocations();
    for (int i = 0; i < measuredFrames; ++i) {
        input(i);
        auto t0 = std::chrono::steady_clock::now();
        runtime.runFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], double(bench::heapAllocations() - before) / measuredFrames};
}

void KeysAndPause(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchRuntime runtime("keys");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        runtime->runFrame();
        while (!GameController::instance->AllSlotsOccupied()) GameController::instance->PlaceRandomItem();
        runtime->runFrame();  // Play shows
        runtime->keyboard.inject(Key::Return, true);
        runtime->runFrame();
        runtime->keyboard.inject(Key::Return, false);
        // Left and right held in turns, a key that presses no shown button tapped every other frame.
        auto steer = [&runtime](int i) {
            runtime->keyboard.inject(i / 30 % 2 ? Key::Left : Key::Right, i % 30 == 0);
            if (i % 30 == 0) runtime->keyboard.inject(i / 30 % 2 ? Key::Right : Key::Left, false);
            runtime->keyboard.inject(Key::Num3, i % 2 == 0);
        };
        for (int i = 0; i < warmFrames; ++i) {
            steer(i);
            runtime->runFrame();
        }
        if (GameManager::Instance->GetGameState() != GameState::Playing) state.SkipWithError("Enter did not start a game");
        const Measured playing = measure(*runtime, steer);
        runtime->world.findFirst<PauseController>()->PauseBtn();
        const Measured paused = measure(*runtime, steer);
        if (!Time::paused()) state.SkipWithError("the game did not pause");
        bench::report("keys steering and tapping median", playing.medianMs, "ms/frame");
        bench::report("paused frame with keys median", paused.medianMs, "ms/frame");
        bench::report("paused frame with keys heap allocations", paused.allocationsPerFrame, "allocations/frame");
    }
}
BENCHMARK(KeysAndPause)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
