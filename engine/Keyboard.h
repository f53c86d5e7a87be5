// The keyboard: which keys went down this frame, are held, or came up, by their place on the keyboard
// (a US layout's names), so that the steering keys sit under the same fingers on every layout.
// Events come from SDL or are injected by scripts and tests.
//
// Guarantees:
// - A key pressed and released within one frame still shows as pressed in that frame and released in the next.
// - Losing the keyboard (focus moves away) releases every held key, so nothing stays stuck down.
// - No allocation per frame once the event queue has grown to the busiest frame.
#pragma once
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

union SDL_Event;

namespace nf {

// A key by its place: the values are the keyboard's own usage codes, which SDL's scancodes use too.
enum class Key : int {
    A = 4, D = 7, M = 16, P = 19, S = 22, W = 26,
    Num1 = 30, Num2 = 31, Num3 = 32,
    Return = 40, Escape = 41, Space = 44,
    F11 = 68,
    Right = 79, Left = 80, Down = 81, Up = 82,
    KeypadEnter = 88,
};

class Keyboard {
public:
    static constexpr int keyCount = 512;

    static Keyboard& current();

    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool pressed(Key key) const { return pressed_[index(key)]; }    // went down this frame
    bool held(Key key) const { return held_[index(key)]; }          // down now
    bool released(Key key) const { return released_[index(key)]; }  // came up this frame
    bool anyPressed() const { return pressed_.any(); }

    // Queues a change for the next frame's platform-event phase.
    void inject(Key key, bool down) { queued_.push_back({index(key), down}); }
    // Translates one SDL event; returns true if it was a key event.
    bool handleSdlEvent(const SDL_Event& event);
    // Every held key comes up in the next frame, as when the window loses the keyboard.
    void releaseAll();

    // Called by the runtime at the start of the frame: clears the edges, then applies the queued changes.
    void beginFrame();

    // The key SDL knows by this name ("Escape", "Return", "Left", "A", "1", "F11"), if any.
    static std::optional<Key> fromName(std::string_view name);

private:
    struct Change {
        int key;
        bool down;
    };
    static int index(Key key) { return int(key) & (keyCount - 1); }

    std::vector<Change> queued_;
    std::bitset<keyCount> held_;
    std::bitset<keyCount> pressed_;
    std::bitset<keyCount> released_;
    std::bitset<keyCount> releaseNextFrame_;
};

}  // namespace nf
