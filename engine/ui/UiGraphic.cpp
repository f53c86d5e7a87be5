/*
 * Finds and remembers the rectangle a graphic is laid out in, and counts the graphics constructed.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiRect.h"

namespace nf {

namespace {
std::uint64_t g_made = 0;
}

UiGraphic::UiGraphic() { ++g_made; }
UiGraphic::UiGraphic(const UiGraphic& o) : AlphaTarget(o), color(o.color), tint(o.tint), raycastTarget(o.raycastTarget) {
    ++g_made;
}

std::uint64_t UiGraphic::made() { return g_made; }

UiRect* UiGraphic::layout(const Component& self) {
    if (rect_) return rect_;
    rect_ = self.getComponent<UiRect>();
    // Only the warning is limited to one: the lookup repeats on later calls, so a UiRect added
    // afterwards is found.
    if (!rect_ && !reportedNoRect_) {
        reportedNoRect_ = true;
        Log::warn("user-interface graphic on '" + self.gameObject().name() + "' has no UiRect; not drawn");
    }
    return rect_;
}

}  // namespace nf
