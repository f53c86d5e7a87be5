// What the interface costs per frame on a busy screen under a held, moving pointer: routed alone (as headless
// runs are), drawn by the software renderer, and drawn with counters too wide for their boxes, which shrink.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchRuntime.h"
#include "bench/Report.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace nf {
namespace {

// Both anchors and the pivot sit on the same corner, so at is the offset from the parent's corner
// and sizeDelta is the full size.
GameObject& placed(World& world, const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject& o = world.create(name, parent);
    auto& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.sizeDelta = size;
    r.setAnchoredPosition(at);
    return o;
}

// Counts up every frame and sweeps its covers, as the in-game display and the revive offer do.
class Ticker : public Behaviour<Ticker> {
public:
    std::vector<UiLabel*> counters;
    std::vector<UiImage*> covers;
    long long from = 0;
    void update() override {
        ++frame_;
        for (std::size_t i = 0; i < counters.size(); ++i)
            counters[i]->setNumber(from + frame_ * 7 + static_cast<long long>(i));
        for (UiImage* c : covers) c->fillAmount = float(frame_ % 300) / 300.0f;
    }

private:
    long long frame_ = 0;
};

// 48 buttons with images and labels, 24 counters whose numbers change every frame, 12 count-down covers.
class BusyScreen {
public:
    // Counters in boxes of counterWidth count up from countFrom.
    explicit BusyScreen(float counterWidth = 160, long long countFrom = 0) : runtime_("ui") {
        World& world = runtime_->world;
        GameObject& screen = placed(world, "Screen", nullptr, {}, {1080, 1920});
        screen.addComponent<UiImage>().color = Color::bytes(24, 30, 52);
        auto& ticker = screen.addComponent<Ticker>();
        ticker.from = countFrom;
        for (int i = 0; i < 48; ++i) {
            GameObject& b = placed(world, "Button", &screen, {30.0f + 262 * float(i % 4), 60.0f + 110 * float(i / 4)},
                                   {240, 90});
            b.addComponent<UiImage>().color = Color::bytes(70, 170, 100);
            b.addComponent<UiButton>().onClick = [] {};
            auto& text = placed(world, "Text", &b, {0, 0}, {240, 90}).addComponent<UiLabel>();
            text.setText("Button " + std::to_string(i));
        }
        for (int i = 0; i < 24; ++i) {
            auto& counter = placed(world, "Counter", &screen, {30.0f + 170 * float(i % 6), 1420.0f + 70 * float(i / 6)},
                                   {counterWidth, 60})
                                .addComponent<UiLabel>();
            ticker.counters.push_back(&counter);
        }
        for (int i = 0; i < 12; ++i) {
            auto& cover =
                placed(world, "Cover", &screen, {30.0f + 85 * float(i), 1760}, {80, 80}).addComponent<UiImage>();
            cover.fillMethod = FillMethod::Radial;
            ticker.covers.push_back(&cover);
        }
        runtime_->input.inject({PointerEvent::Kind::Press, {100, 100}});
    }

    // Runs warm frames with the pointer sweeping over the buttons; median frame time and allocations per frame.
    void measure(benchmark::State& state, const std::string& name) {
        for (int warm = 0; warm < 30; ++warm) frame(warm);
        std::vector<double> ms;
        // The space for the times is set aside before the counter is read, so the benchmark's own
        // bookkeeping stays out of the allocation figure.
        ms.reserve(std::size_t(state.max_iterations));
        const std::size_t allocationsBefore = bench::heapAllocations();
        // The pointer's path starts over for the measured frames, while the ticker's count runs on
        // from the warm ones.
        int i = 0;
        for (auto _ : state) {
            const auto begun = std::chrono::steady_clock::now();
            frame(i++);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        }
        const double perFrame = double(bench::heapAllocations() - allocationsBefore) / double(ms.size());
        std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
        bench::report("ui " + name + " median", ms[ms.size() / 2], "ms/frame");
        bench::report("ui " + name + " heap allocations", perFrame, "allocations/frame");
    }

    Runtime& runtime() { return *runtime_; }

private:
    void frame(int i) {
        // The unequal steps and ranges spread the pointer over x 100 to 999 and y 100 to 1399. At
        // i = 70 it is at x 110, having wrapped once, and y 590.
        runtime_->input.inject({PointerEvent::Kind::Move, {float(100 + (i * 13) % 900), float(100 + (i * 7) % 1300)}});
        runtime_->runFrame();
    }

    bench::BenchRuntime runtime_;
};

// The temporary screen lives until the end of the full expression, so it outlasts the whole
// measurement.
void UiRoutedOnly(benchmark::State& state) { BusyScreen().measure(state, "routed, not drawn"); }
BENCHMARK(UiRoutedOnly)->Iterations(600)->Unit(benchmark::kMillisecond);

void UiRoutedAndDrawn(benchmark::State& state) {
    BusyScreen screen;
    // Set before measure, so that the warm frames draw as well and first-time drawing costs stay
    // out of the median.
    screen.runtime().renderer.setAlwaysDraw(true);
    screen.measure(state, "routed and drawn");
}
BENCHMARK(UiRoutedAndDrawn)->Iterations(300)->Unit(benchmark::kMillisecond);

// Counters of four digits in boxes of 70, which shrink them by a third: each is fitted anew whenever its
// number changes.
void UiCountersShrunkToFit(benchmark::State& state) {
    BusyScreen screen(70, 1000);
    screen.runtime().renderer.setAlwaysDraw(true);
    screen.measure(state, "routed and drawn, counters shrunk to fit");
}
BENCHMARK(UiCountersShrunkToFit)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
