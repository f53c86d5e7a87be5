// What the local ad network costs a frame of the game scene: idle (nearly every frame of a game), and while
// a rewarded video's card is on screen; and whether either allocates once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ads/ExampleAds.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/AdNetworkHost.h"

namespace nf {
namespace {

struct Measured {
    double medianMs = 0;
    int allocatingFrames = 0;
};

// The host's own frame work only, so that the rest of the scene does not drown it.
Measured measureHost(Runtime& runtime, int frames) {
    ad::AdNetworkHost& host = *ad::AdNetworkHost::Instance;
    std::vector<double> ms;
    ms.reserve(frames);
    Measured m;
    for (int i = 0; i < frames; ++i) {
        runtime.clock.advance(Clock::headlessFrameTime);
        std::size_t before = bench::heapAllocations();
        auto t0 = std::chrono::steady_clock::now();
        host.update();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        m.allocatingFrames += bench::heapAllocations() != before;
    }
    std::sort(ms.begin(), ms.end());
    m.medianMs = ms[ms.size() / 2];
    return m;
}

void AdNetworkFrame(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchRuntime runtime("ads");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        for (int i = 0; i < 60; ++i) runtime->runFrame();  // started

        Measured idle = measureHost(*runtime, 600);
        runtime->world.findFirst<ExampleAds>()->LoadRewardAd();
        for (int i = 0; i < 40; ++i) runtime->runFrame();  // loaded, on screen, its labels drawn once
        // The card counts down a second at a time: 3.5 s of play stay within one video.
        Measured playing = measureHost(*runtime, 120);

        bench::report("ad network idle frame median", idle.medianMs * 1000, "us/frame");
        bench::report("ad network idle frames that allocated", idle.allocatingFrames, "frames of 600");
        bench::report("ad network video frame median", playing.medianMs * 1000, "us/frame");
        bench::report("ad network video frames that allocated", playing.allocatingFrames, "frames of 120");
    }
}
BENCHMARK(AdNetworkFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
