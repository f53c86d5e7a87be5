// One value of a named event's payload: a string or a 32-bit integer.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using EventValue = std::variant<std::string, std::int32_t>;
using EventData = std::vector<EventValue>;

inline const std::string* eventString(const EventData& data, std::size_t i = 0) {
    return i < data.size() ? std::get_if<std::string>(&data[i]) : nullptr;
}
inline const std::int32_t* eventInt(const EventData& data, std::size_t i = 0) {
    return i < data.size() ? std::get_if<std::int32_t>(&data[i]) : nullptr;
}
