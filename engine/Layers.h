// Named collision layers ("Default", "Overlap", ...): each name gets one of 32 indices on first use.
#pragma once
#include <cstdint>
#include <string_view>

namespace nf::Layers {

constexpr int defaultLayer = 0;

// The index of the named layer, assigned on first use; -1 once all 32 are taken (logged).
int index(std::string_view name);
// A mask with just the named layer set; 0 for an unknown layer when all are taken.
std::uint32_t mask(std::string_view name);

}  // namespace nf::Layers
