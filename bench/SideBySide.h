// Frame times of one run split between the renderer's direct blits and its own blend, in turns so that both
// see the same machine, reported side by side with their ratio. A turn is one frame, or for a long run of
// real play several consecutive frames: a blended frame fills the caches with its own pictures and leaves
// the direct frame after it slower than any frame of play, where every frame draws directly.
#pragma once
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/Report.h"
#include "engine/Runtime.h"

namespace nf::bench {

struct SideBySide {
    explicit SideBySide(std::int64_t turnFrames = 1) : turnFrames(turnFrames) {}
    std::int64_t turnFrames;
    std::vector<double> direct, blended;
    void run(Runtime& runtime, std::int64_t frame) {
        const bool direct = frame / turnFrames % 2 == 0;
        runtime.renderer.setDirectBlits(direct);
        const auto begun = std::chrono::steady_clock::now();
        runtime.runFrame();
        (direct ? this->direct : blended)
            .push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
    }
    static double at(std::vector<double> ms, double share) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * share))];
    }
    // The direct figures under the name, the blend's beside them; with the tail, the 99th percentiles too.
    void print(const std::string& name, bool tail) const {
        bench::report(name + " median", at(direct, 0.5), "ms/frame");
        if (tail) bench::report(name + " p99", at(direct, 0.99), "ms/frame");
        bench::report(name + " median, SDL blend", at(blended, 0.5), "ms/frame");
        if (tail) bench::report(name + " p99, SDL blend", at(blended, 0.99), "ms/frame");
        bench::report(name + " median, SDL blend / direct", at(blended, 0.5) / at(direct, 0.5), "x");
    }
};

}  // namespace nf::bench
