// The order of things in the hierarchy, as the interface draws them: roots by sorting order, then creation;
// a parent before its children, siblings in order, and an object's components in the order they were added.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace nf {

class Component;

// Keys go into one shared buffer, so that steady use allocates nothing.
class HierarchyOrder {
public:
    struct Key {
        std::uint32_t begin = 0;
        std::uint32_t length = 0;
    };

    void clear() { digits_.clear(); }
    // Room for the keys of this many components of a deep screen without growing.
    void reserve(std::size_t components) { digits_.reserve(components * 16); }
    Key add(const Component& component);
    bool before(Key a, Key b) const;

private:
    std::span<const std::uint32_t> digits(Key k) const { return {digits_.data() + k.begin, k.length}; }

    std::vector<std::uint32_t> digits_;
};

}  // namespace nf
