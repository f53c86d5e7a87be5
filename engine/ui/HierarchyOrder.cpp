#include "engine/ui/HierarchyOrder.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/UiRect.h"

namespace nf {

// A key reads: the root's sorting order and creation number, one more than the sibling index at every level
// below it, then 0 and the component's index. The 0 sorts an object's own components before its children.
HierarchyOrder::Key HierarchyOrder::add(const Component& component) {
    const GameObject& object = component.gameObject();
    std::uint32_t depth = 0;
    for (const Transform* t = &object.transform(); t->parent(); t = t->parent()) ++depth;
    Key key{std::uint32_t(digits_.size()), depth + 4};
    digits_.resize(digits_.size() + key.length);

    std::uint32_t* out = digits_.data() + key.begin;
    const auto& components = object.components();
    out[depth + 3] = std::uint32_t(std::find_if(components.begin(), components.end(),
                                                [&](const auto& c) { return c.get() == &component; }) -
                                   components.begin());
    out[depth + 2] = 0;
    const Transform* t = &object.transform();
    for (std::uint32_t level = depth + 1; level > 1; --level, t = t->parent())
        out[level] = std::uint32_t(t->siblingIndex()) + 1;
    const GameObject& root = t->gameObject();
    const UiRect* rootRect = root.getComponent<UiRect>();
    out[0] = std::uint32_t(rootRect ? rootRect->sortingOrder : 0) ^ 0x80000000u;  // signed, kept in order
    out[1] = root.handle().id().generation;
    return key;
}

bool HierarchyOrder::before(Key a, Key b) const {
    const auto x = digits(a), y = digits(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace nf
