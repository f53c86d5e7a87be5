// Strict number parsing for the command line and scripts: the whole text must be the number.
#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ParseNumber.h"

namespace nf {

inline std::optional<std::uint64_t> parseUnsigned(std::string_view s) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace nf
