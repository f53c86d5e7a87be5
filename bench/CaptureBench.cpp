// What a screen capture costs, headless at 1080 x 1920: a busy field, paused, drawn and written to a PNG file, the
// copy the game-over panel shows kept too, as a lost game's capture does. The capture's own time is the
// median capture frame less the median frame drawn without one, and so are its allocations, counted after the
// first capture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/AutoplayBot.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "content/ScreenContent.h"
#include "content/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "gameplay/GameManager.h"

namespace nf {
namespace {

double median(std::vector<double> ms) {
    std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

double frameMs(Runtime& runtime) {
    const auto begun = std::chrono::steady_clock::now();
    runtime.runFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
}

void ScreenCaptureFrame(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchRuntime runtime("capture");
        registerScenes(runtime->world);
        runtime->world.loadSceneNow("Gameplay");
        runtime->runFrame();
        GameManager::Instance->PlayingGame();
        AutoplayBot::Set(runtime->world, true);
        for (int i = 0; i < 1200; ++i) runtime->runFrame();  // a busy field
        // Paused, so that every frame draws the same picture with the same work.
        if (UiButton* pause = runtime->canvas.findButton("pauseBtn")) runtime->canvas.click(*pause);
        const auto file = runtime->options().saveFolder / "capture.png";
        // Every frame drawn, so that the art of the field is rasterised before the frames measured.
        runtime->renderer.setAlwaysDraw(true);
        for (int i = 0; i < 120; ++i) runtime->runFrame();
        ScreenCapture::captureScreenshot(file, shareImageSize);
        runtime->runFrame();

        constexpr int captures = 30;
        std::vector<double> drawn, captured;
        drawn.reserve(captures);
        captured.reserve(captures);
        std::size_t allocations = 0, drawingAllocations = 0;
        for (int i = 0; i < captures; ++i) {
            const std::size_t drawingBefore = bench::heapAllocations();
            drawn.push_back(frameMs(*runtime));
            drawingAllocations += bench::heapAllocations() - drawingBefore;
            ScreenCapture::captureScreenshot(file, shareImageSize);
            const std::size_t before = bench::heapAllocations();
            captured.push_back(frameMs(*runtime));
            allocations += bench::heapAllocations() - before;
        }
        bench::report("screen capture 1080x1920, its own time", median(captured) - median(drawn), "ms/capture");
        bench::report("screen capture frame 1080x1920 median", median(captured), "ms/frame");
        // What the field's drawing allocates on its own is told apart from what the capture adds.
        bench::report("screen capture heap allocations, its own", (double(allocations) - double(drawingAllocations)) / captures,
                      "allocations/capture");
        bench::report("screen capture frame heap allocations", double(allocations) / captures, "allocations/frame");
        bench::report("screen capture file size", double(std::filesystem::file_size(file)) / 1024, "KiB");
    }
}
BENCHMARK(ScreenCaptureFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
