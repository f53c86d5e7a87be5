// Gamepads through SDL's game-controller interface: every pad that is plugged in, before or while the game
// runs, is opened and counts as one; a script or test can act as one more pad of its own.
//
// Guarantees:
// - A pad plugged in while the game runs works from the frame after SDL reports it; one pulled out lets go of
//   everything it held, so nothing stays pressed.
// - A button pressed and released within one frame still shows as pressed in that frame.
// - Stick values are -1..1 with a dead zone around the centre, so a resting stick reads exactly 0.
// - Headless runs open no pad unless asked to: only injected state counts there.
#pragma once
#include <array>
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace nf {

// The values are SDL's own button and axis numbers.
enum class PadButton : int {
    A = 0, B = 1, X = 2, Y = 3, Back = 4, Guide = 5, Start = 6, LeftStick = 7, RightStick = 8,
    LeftShoulder = 9, RightShoulder = 10, DpadUp = 11, DpadDown = 12, DpadLeft = 13, DpadRight = 14,
};
enum class PadAxis : int { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, TriggerLeft = 4, TriggerRight = 5 };

class Gamepads {
public:
    static constexpr int buttonCount = 32;
    static constexpr int axisCount = 6;
    // A stick nearer its centre than this reads 0; beyond, the rest of the travel maps onto 0..1.
    static constexpr float deadZone = 0.2f;

    static Gamepads& current();

    // With open, the game-controller subsystem starts and pads are opened as SDL reports them.
    explicit Gamepads(bool open);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    bool listening() const { return listening_; }
    int connected() const { return int(pads_.size()) - 1; }

    bool pressed(PadButton b) const { return pressed_[index(b)]; }  // went down this frame on any pad
    bool held(PadButton b) const { return held_[index(b)]; }        // down on any pad
    bool anyPressed() const { return pressed_.any(); }
    // The value of the pad that pushes it furthest, -1..1 (y is positive downwards, as SDL has it).
    float axis(PadAxis a) const { return axes_[std::size_t(a)]; }

    // The injected pad: takes effect in the next frame's platform-event phase and stays until changed.
    void inject(PadButton b, bool down) { queued_.push_back({injectedPad, int(b), down ? 1.0f : 0.0f, false}); }
    void inject(PadAxis a, float value) { queued_.push_back({injectedPad, int(a), value, true}); }
    // Translates one SDL event (a pad plugged in or out, a button, an axis); returns true if it was one.
    bool handleSdlEvent(const SDL_Event& event);

    // Called by the runtime at the start of the frame: applies the queued changes and works out the edges.
    void beginFrame();

    // SDL's names: "a", "b", "x", "y", "start", "back", "dpup", "dpleft", ... and "leftx", "lefty", ...
    static std::optional<PadButton> buttonFromName(std::string_view name);
    static std::optional<PadAxis> axisFromName(std::string_view name);

private:
    static constexpr int injectedPad = -1;
    struct Pad {
        int id = injectedPad;  // SDL's instance id
        _SDL_GameController* controller = nullptr;
        std::bitset<buttonCount> held;
        std::array<float, axisCount> axes{};
    };
    struct Change {
        int pad;
        int which;
        float value;
        bool isAxis;
    };
    static int index(PadButton b) { return int(b) & (buttonCount - 1); }
    Pad* find(int id);
    void plugIn(int deviceIndex);
    void pullOut(int id);

    std::vector<Pad> pads_;  // the injected pad first
    std::vector<Change> queued_;
    std::bitset<buttonCount> held_;
    std::bitset<buttonCount> pressed_;
    std::bitset<buttonCount> pressedDuringFrame_;
    std::array<float, axisCount> axes_{};
    bool listening_ = false;
};

}  // namespace nf
