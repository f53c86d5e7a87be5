// Benchmarks hand their headline figures here; bench/run prints them as `name: value unit` lines.
#pragma once
#include <string>

namespace nf::bench {

void report(const std::string& name, double value, const std::string& unit);

}  // namespace nf::bench
