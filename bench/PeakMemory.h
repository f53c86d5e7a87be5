// The process's peak resident memory since a mark, as the kernel counts it: a benchmark's own peak, not that
// of the benchmarks that ran before it in the same process.
#pragma once
#include <fstream>
#include <string>

namespace nf::bench {

// Starts counting the peak from the memory resident now (Linux: 5 into clear_refs resets the high-water mark).
inline void markPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident memory since the mark, in MiB; 0 when the kernel does not say.
inline double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace nf::bench
