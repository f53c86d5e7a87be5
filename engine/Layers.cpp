/*
 * Turns layer names into bit positions by a linear search of one growing list; nothing is ever
 * removed, so a name keeps its index.
 */
#include "engine/Layers.h"

#include <string>
#include <vector>

#include "engine/Log.h"

namespace nf::Layers {

namespace {
std::vector<std::string>& names() {
    // "Default" is seeded first, so it holds index 0, matching defaultLayer.
    static std::vector<std::string> all{"Default"};
    return all;
}
}  // namespace

int index(std::string_view name) {
    auto& all = names();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == name) return int(i);
    if (all.size() >= 32) {
        Log::warn("no layer left for '" + std::string(name) + "'");
        return -1;
    }
    all.emplace_back(name);
    return int(all.size() - 1);
}

std::uint32_t mask(std::string_view name) {
    int i = index(name);
    return i < 0 ? 0u : 1u << i;
}

}  // namespace nf::Layers
