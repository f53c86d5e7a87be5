#include "engine/Input.h"

#include <cstddef>

#include <SDL.h>

#include "engine/CurrentInstance.h"

namespace nf {

Input& Input::current() { return CurrentInstance<Input>::get(); }

Input::Input() {
    CurrentInstance<Input>::set(*this);
    queued_.reserve(16);
}

Input::~Input() {
    CurrentInstance<Input>::clear(*this);
}

void Input::setWindowMapping(Vec2 offset, float scale, float referenceHeight) {
    windowOffset_ = offset;
    windowScale_ = scale > 0 ? scale : 1;
    referenceHeight_ = referenceHeight;
}

Vec2 Input::fromWindow(float x, float y) const {
    Vec2 r = (Vec2{x, y} - windowOffset_) / windowScale_;
    return {r.x, referenceHeight_ - r.y};
}

// A frame shows at most one press and one release, a press before its release: a click that came and went
// within one frame is still a press, then a release a frame later, and a second click in the same batch waits
// for the frames after, so none is lost. Events behind one that waits keep their order and wait too.
void Input::beginFrame() {
    pressed_ = false;
    released_ = false;
    std::size_t applied = 0;
    while (applied < queued_.size() && apply(queued_[applied])) ++applied;
    queued_.erase(queued_.begin(), queued_.begin() + std::ptrdiff_t(applied));
}

bool Input::apply(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::Kind::Press:
            if (held_) break;
            if (pressed_ || released_) return false;
            pressed_ = true;
            held_ = true;
            break;
        case PointerEvent::Kind::Move: break;
        case PointerEvent::Kind::Release:
            if (!held_) break;
            if (pressed_) return false;
            held_ = false;
            released_ = true;
            break;
    }
    position_ = e.position;
    return true;
}

bool Input::handleSdlEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
            queued_.push_back({PointerEvent::Kind::Press, fromWindow(float(ev.button.x), float(ev.button.y))});
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
            queued_.push_back({PointerEvent::Kind::Release, fromWindow(float(ev.button.x), float(ev.button.y))});
            return true;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
            queued_.push_back({PointerEvent::Kind::Move, fromWindow(float(ev.motion.x), float(ev.motion.y))});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are 0..1 of the window; the first finger down owns the pointer until it lifts.
            if (ev.type == SDL_FINGERDOWN && finger_ < 0) finger_ = ev.tfinger.fingerId;
            if (ev.tfinger.fingerId != finger_) return false;
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(ev.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            Vec2 p = fromWindow(ev.tfinger.x * float(w), ev.tfinger.y * float(h));
            auto kind = ev.type == SDL_FINGERDOWN   ? PointerEvent::Kind::Press
                        : ev.type == SDL_FINGERUP ? PointerEvent::Kind::Release
                                                  : PointerEvent::Kind::Move;
            if (kind == PointerEvent::Kind::Release) finger_ = -1;
            queued_.push_back({kind, p});
            return true;
        }
        default: return false;
    }
}

}  // namespace nf
