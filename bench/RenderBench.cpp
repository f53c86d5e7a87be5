// What drawing costs with the software renderer at 1080 x 1920: a crowded field of 300 balls, 100 of them
// with numbers, drawn every frame, beside the same frames drawn with the renderer's own blend; and how many
// label textures are made when 20 labels change per frame. With a display (DISPLAY set and SDL_VIDEODRIVER
// not "dummy") the field is also drawn in the game's window.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Report.h"
#include "bench/SideBySide.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"

namespace {

class CrowdedField {
public:
    explicit CrowdedField(bool windowed = false) : folder_(makeFolder()), runtime_(options(folder_, windowed)) {
        nf::World& world = runtime_.world;
        world.create("Main Camera").addComponent<nf::Camera>();
        // Balls on a loose grid over the whole play field, in a handful of tints and two sizes.
        const nf::Color tints[] = {nf::Color::bytes(240, 90, 80), nf::Color::bytes(90, 200, 120),
                                   nf::Color::bytes(80, 140, 240), nf::Color::bytes(250, 200, 60)};
        for (int i = 0; i < 300; ++i) {
            nf::GameObject& ball = world.create("Ball");
            ball.transform().setPosition({-2.4f + 0.24f * float(i % 21), -4.4f + 0.62f * float(i / 21)});
            auto& sprite = ball.addComponent<nf::SpriteRenderer>();
            sprite.setArt("test/ball.svg");
            sprite.setSize(i % 3 ? nf::Vec2{0.8f, 0.8f} : nf::Vec2{1.1f, 1.1f});
            sprite.color = tints[i % 4];
            if (i % 3 != 0) continue;
            nf::GameObject& number = world.create("Number", &ball);
            auto& label = number.addComponent<nf::TextLabel>();
            label.setFace(nf::FontFace::Bold);
            label.setSize(0.45f);
            label.setNumber(i + 1);
            label.sortingOrder = 1;
            labels_.push_back(&label);
        }
        runtime_.renderer.setAlwaysDraw(true);
        // Every frame drawn whole, though the field stands still: the work of drawing it is what is measured.
        runtime_.renderer.setSkipUnchanged(false);
        for (int i = 0; i < 3; ++i) runtime_.runFrame();  // rasterise and open the fonts
    }
    ~CrowdedField() { std::filesystem::remove_all(folder_); }

    nf::Runtime& runtime() { return runtime_; }
    std::vector<nf::TextLabel*>& labels() { return labels_; }
    int rebuilds() const {
        int n = 0;
        for (auto* l : labels_) n += l->rebuilds();
        return n;
    }

private:
    static std::filesystem::path makeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "numberfall-bench-XXXXXX").string();
        return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
    }
    static nf::RuntimeOptions options(const std::filesystem::path& folder, bool windowed) {
        nf::RuntimeOptions o;
        o.saveFolder = folder;
        o.seeded = true;
        o.headless = !windowed;
        return o;
    }

    std::filesystem::path folder_;
    nf::Runtime runtime_;
    std::vector<nf::TextLabel*> labels_;
};

double millisecondsPerFrame(std::chrono::steady_clock::duration spent, std::int64_t frames) {
    return std::chrono::duration<double, std::milli>(spent).count() / double(frames);
}

bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return display && *display && !(driver && std::string(driver) == "dummy");
}

// Argument 0: headless with the software renderer; 1: in a window (no vertical sync: the work, not the wait).
void RenderCrowdedField(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    if (windowed && !displayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    CrowdedField field(windowed);
    nf::bench::SideBySide times;
    std::int64_t frames = 0;
    for (auto _ : state) times.run(field.runtime(), frames++);
    times.print(windowed ? "render window 540x960 300 sprites 100 labels" : "render software 300 sprites 100 labels",
                 false);
}
BENCHMARK(RenderCrowdedField)->Arg(0)->Arg(1)->Iterations(400)->UseRealTime();

// Twenty labels take a new value in every frame, as hits land: numbers, or words that need a texture.
void RenderChangingLabels(benchmark::State& state) {
    const bool words = state.range(0) != 0;
    CrowdedField field;
    auto& labels = field.labels();
    const int before = field.rebuilds();
    std::int64_t frames = 0, next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            nf::TextLabel* l = labels[std::size_t(next % std::int64_t(labels.size()))];
            ++next;
            if (words)
                l->setText((next / std::int64_t(labels.size())) % 2 ? "hit" : "HIT");
            else
                l->setNumber(1000 + next);
        }
        field.runtime().runFrame();
        ++frames;
    }
    const double ms = millisecondsPerFrame(std::chrono::steady_clock::now() - start, frames);
    const double rebuilds = double(field.rebuilds() - before) / double(frames);
    const std::string what = words ? "words" : "numbers";
    nf::bench::report("render software 300 sprites 100 labels, 20 " + what + " change per frame", ms, "ms/frame");
    nf::bench::report("label texture rebuilds per frame, 20 " + what + " change", rebuilds, "rebuilds/frame");
}
BENCHMARK(RenderChangingLabels)->Arg(0)->Arg(1)->Iterations(200)->UseRealTime();

}  // namespace
