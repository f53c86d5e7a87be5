// Dense type ids for the per-type component registry, and readable class names for log lines.
#pragma once
#include <cstdint>
#include <string_view>

namespace nf {

using TypeId = std::uint32_t;

namespace detail {
TypeId nextTypeId();

template <class T>
constexpr std::string_view prettyName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}
}  // namespace detail

template <class T>
TypeId typeId() {
    static const TypeId id = detail::nextTypeId();
    return id;
}

// "nf::Camera" for a class in a namespace, "GameManager" for one without.
template <class T>
constexpr std::string_view qualifiedName() {
    return detail::prettyName<T>();
}

// The class name alone, without its namespace.
template <class T>
constexpr std::string_view className() {
    auto q = qualifiedName<T>();
    auto cut = q.rfind("::");
    return cut == std::string_view::npos ? q : q.substr(cut + 2);
}

}  // namespace nf
