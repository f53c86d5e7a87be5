/*
 * Finds the rectangle beside a graphic and remembers it; a failed search is repeated on the next
 * call but logged only once.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiRect.h"

namespace nf {

UiRect* UiGraphic::layout(const Component& self) {
    if (rect_) return rect_;
    rect_ = self.getComponent<UiRect>();
    if (!rect_ && !reportedNoRect_) {
        reportedNoRect_ = true;
        Log::warn("user-interface graphic on '" + self.gameObject().name() + "' has no UiRect; not drawn");
    }
    return rect_;
}

}  // namespace nf
