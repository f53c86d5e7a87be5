// The primary pointer: the left mouse button or the first finger, in screen pixels of the reference
// resolution (origin bottom-left, y up). Events come from SDL or are injected by scripts and tests.
#pragma once
#include <vector>

#include "engine/Vec2.h"

union SDL_Event;

namespace nf {

struct PointerEvent {
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Move;
    Vec2 position;
};

class Input {
public:
    static Input& current();

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerHeld() const { return held_; }          // down now
    bool pointerReleased() const { return released_; }  // went up this frame
    Vec2 pointerPosition() const { return position_; }

    // Queues an event for the next frame's platform-event phase.
    void inject(PointerEvent event) { queued_.push_back(event); }
    // Maps window pixels to reference pixels; the window sets this when it is resized.
    void setWindowMapping(Vec2 offset, float scale, float referenceHeight);
    // Translates one SDL event; returns true if it was a pointer event.
    bool handleSdlEvent(const SDL_Event& event);

    // Called by the runtime at the start of the frame: clears the edges, then applies the queued events that
    // fit in this frame; the rest wait for the next.
    void beginFrame();

private:
    // Applies the event unless it would be a second edge in this frame; returns whether it was applied.
    bool apply(const PointerEvent& e);
    Vec2 fromWindow(float x, float y) const;

    std::vector<PointerEvent> queued_;
    Vec2 position_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    long long finger_ = -1;  // the touch that owns the pointer, if any
    Vec2 windowOffset_;
    float windowScale_ = 1;
    float referenceHeight_ = 1920;
};

}  // namespace nf
