// The rectangle of a user-interface object, laid out by anchors, pivot and size delta in its parent object's
// rectangle (the whole reference screen when the parent has none).
#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Rect.h"

namespace nf {

// Where a rectangle lies on the screen: its own rectangle about its pivot, scaled through its parents.
struct UiPlacement {
    Vec2 origin;      // the pivot, in screen pixels
    Vec2 scale{1, 1}; // screen pixels per pixel of the rectangle, every parent's scale included
    Rect local;       // the rectangle with the pivot at (0, 0), before scaling

    Rect screen() const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, local.width * scale.x,
                local.height * scale.y};
    }
};

// The object's local position is the anchored position and its local scale (sign ignored) grows the rectangle
// about its pivot; rotation turns only the pictures drawn (an image about its rectangle's centre), never the
// rectangles themselves. Reparent without keeping the world position, which means nothing here.
class UiRect : public Behaviour<UiRect> {
public:
    // 0..1 of the parent rectangle: equal corners pin a point, different ones stretch with the parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the rectangle, 0..1 from its bottom-left, that the anchored position places.
    Vec2 pivot{0.5f, 0.5f};
    // Reference pixels added to the size the anchors span.
    Vec2 sizeDelta{100, 100};
    // On a root: higher orders draw, and take presses, over lower ones (an overlay over the screens made
    // after it); within one order later roots are on top. Below the root the hierarchy decides.
    int sortingOrder = 0;

    UiRect();
    UiRect(const UiRect& other);
    ~UiRect() override;

    // From the anchors' point for the pivot to the pivot, in the parent's pixels.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    UiPlacement placement() const;
    Rect screenRect() const { return placement().screen(); }

private:
    const UiRect* parentRect() const;

    // The parent's rectangle, remembered while the parent and the set of rectangles stay the same.
    mutable const Transform* parentSeen_ = nullptr;
    mutable const UiRect* parentRect_ = nullptr;
    mutable std::uint64_t rectsSeen_ = 0;
};

}  // namespace nf
