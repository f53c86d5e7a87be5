// Runs every registered benchmark quietly, then prints the reported figures one per line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/Report.h"
#include "engine/HeapTuning.h"
#include "engine/Log.h"

namespace nf::bench {
namespace {
struct Figure {
    std::string name;
    double value;
    std::string unit;
};
std::vector<Figure>& figures() {
    static std::vector<Figure> all;
    return all;
}
}  // namespace

void report(const std::string& name, double value, const std::string& unit) {
    // Google Benchmark may run a function more than once while it settles; the last figure wins.
    for (auto& f : figures())
        if (f.name == name) {
            f.value = value;
            f.unit = unit;
            return;
        }
    figures().push_back({name, value, unit});
}

}  // namespace nf::bench

namespace {
// Google Benchmark's own table is noise next to the figures; keep only what the benchmarks report.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};
}  // namespace

int main(int argc, char** argv) {
    nf::tuneHeap();
    nf::Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    SilentReporter silent;
    benchmark::RunSpecifiedBenchmarks(&silent);
    benchmark::Shutdown();
    for (const auto& f : nf::bench::figures()) std::printf("%s: %.4g %s\n", f.name.c_str(), f.value, f.unit.c_str());
    return 0;
}
