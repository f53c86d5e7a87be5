/*
 * Works out where a rectangle lies on the screen by walking up its parents on every call; only the
 * lookup of the parent's rectangle is cached. Constructors and the destructor bump a shared
 * counter, and the cached parent is reused only while that counter and the transform's parent are
 * unchanged.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace nf {

namespace {
// Bumped whenever a rectangle comes or goes, so that no remembered parent rectangle can dangle.
std::uint64_t g_rectsChanged = 1;

Vec2 times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

UiRect::UiRect() { ++g_rectsChanged; }

// The cached parent is not copied, so a clone looks up its own.
UiRect::UiRect(const UiRect& o)
    : Behaviour<UiRect>(o),
      anchorMin(o.anchorMin),
      anchorMax(o.anchorMax),
      pivot(o.pivot),
      sizeDelta(o.sizeDelta),
      sortingOrder(o.sortingOrder) {
    ++g_rectsChanged;
}

UiRect::~UiRect() { ++g_rectsChanged; }

Vec2 UiRect::anchoredPosition() const { return transform().localPosition(); }

void UiRect::setAnchoredPosition(Vec2 position) { transform().setLocalPosition(position); }

const UiRect* UiRect::parentRect() const {
    const Transform* parent = transform().parent();
    // The counter starts at 1 and rectsSeen_ at 0, so the first call does the lookup.
    if (parent != parentSeen_ || rectsSeen_ != g_rectsChanged) {
        parentSeen_ = parent;
        rectsSeen_ = g_rectsChanged;
        parentRect_ = parent ? parent->gameObject().getComponent<UiRect>() : nullptr;
    }
    return parentRect_;
}

UiPlacement UiRect::placement() const {
    const UiRect* above = parentRect();
    const UiPlacement parent =
        above ? above->placement() : UiPlacement{{0, 0}, {1, 1}, {0, 0, Screen::width, Screen::height}};
    const Rect& area = parent.local;
    const Vec2 low = area.min() + times(anchorMin, area.size());
    const Vec2 high = area.min() + times(anchorMax, area.size());
    // Anchors spanning 400 pixels with a size delta of -40 give 360; a negative result becomes 0.
    const Vec2 size{std::max(high.x - low.x + sizeDelta.x, 0.0f), std::max(high.y - low.y + sizeDelta.y, 0.0f)};
    const Vec2 pivotInParent = low + times(high - low, pivot) + anchoredPosition();
    const Vec2 ownScale = transform().localScale();

    UiPlacement p;
    p.origin = parent.origin + times(parent.scale, pivotInParent);
    p.scale = times(parent.scale, {std::abs(ownScale.x), std::abs(ownScale.y)});
    p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
}

}  // namespace nf
