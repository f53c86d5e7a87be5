// Strict decimal parsing of a whole text as a float, the same on every standard library: "2.5", "-1e3" and
// "7" are numbers; "", " 1", "+1", "1x", "0x10" and a value beyond float's range are not.
#pragma once
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace nf {

inline std::optional<float> parseFloat(std::string_view s) {
    if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front())) ||
        s.find_first_of("xX") != std::string_view::npos)
        return std::nullopt;
    const std::string text(s);  // strtof reads up to a NUL
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return v;
}

}  // namespace nf
