/*
 * Collects pad changes in queued_ and turns them into one merged state per frame. SDL button and
 * axis events and injected changes wait there until beginFrame writes them into the pad they name,
 * then folds the pads together into held_, pressed_ and axes_. Plugging in and pulling out skip
 * the queue and change pads_ at once. The entry at index 0 is the injected pad, which has no
 * controller and stays for the object's life.
 */
#include "engine/Gamepads.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/CurrentInstance.h"
#include "engine/Log.h"

namespace nf {

static_assert(int(PadButton::A) == SDL_CONTROLLER_BUTTON_A && int(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              int(PadButton::DpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              int(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(PadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX && int(PadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
// Buttons may leave spare bits, but axes must match exactly, since axes_ has one slot for each SDL
// axis.
static_assert(SDL_CONTROLLER_BUTTON_MAX <= Gamepads::buttonCount && SDL_CONTROLLER_AXIS_MAX == Gamepads::axisCount);

namespace {

// Rescales what lies beyond the dead zone so that the value starts from 0 at its edge instead of
// jumping to 0.2: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
float withDeadZone(float v) {
    float a = std::fabs(v);
    if (a <= Gamepads::deadZone) return 0;
    float scaled = std::fmin(1.0f, (a - Gamepads::deadZone) / (1.0f - Gamepads::deadZone));
    return v < 0 ? -scaled : scaled;
}
}  // namespace

Gamepads& Gamepads::current() { return CurrentInstance<Gamepads>::get(); }

Gamepads::Gamepads(bool open) {
    CurrentInstance<Gamepads>::set(*this);
    pads_.reserve(8);
    pads_.emplace_back();
    queued_.reserve(32);
    if (!open) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warn(std::string("no gamepads: ") + SDL_GetError());
        return;
    }
    // Set only after the subsystem has started, because the destructor quits it on this flag.
    listening_ = true;
    // Pads already plugged in are reported as added by SDL's first event poll.
}

Gamepads::~Gamepads() {
    // Controllers are closed while their subsystem still runs.
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
    if (listening_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    CurrentInstance<Gamepads>::clear(*this);
}

Gamepads::Pad* Gamepads::find(int id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void Gamepads::plugIn(int deviceIndex) {
    // An added event carries a device index, a removed one an instance id, so the index is
    // translated before looking for a pad already open. For an index out of range SDL returns -1,
    // which matches the injected pad and ends here too.
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::warn(std::string("a gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    Pad p;
    p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    p.controller = c;
    pads_.push_back(p);
    const char* name = SDL_GameControllerName(c);
    Log::info(std::string("gamepad plugged in: ") + (name ? name : "unnamed"));
}

void Gamepads::pullOut(int id) {
    // Starts at 1 to keep the injected pad. Erasing the entry drops its held buttons and axes, so
    // the next beginFrame no longer counts them.
    for (std::size_t i = 1; i < pads_.size(); ++i)
        if (pads_[i].id == id) {
            SDL_GameControllerClose(pads_[i].controller);
            pads_.erase(pads_.begin() + std::ptrdiff_t(i));
            Log::info("gamepad pulled out");
            return;
        }
}

bool Gamepads::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: plugIn(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: pullOut(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            queued_.push_back({e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f, false});
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's lowest value, -32768, comes out just below -1; beginFrame clamps it.
            queued_.push_back({e.caxis.which, e.caxis.axis, float(e.caxis.value) / 32767.0f, true});
            return true;
        default: return false;
    }
}

void Gamepads::beginFrame() {
    pressedDuringFrame_.reset();
    for (const Change& c : queued_) {
        Pad* p = find(c.pad);
        if (!p) continue;  // pulled out since
        if (c.isAxis) {
            if (c.which >= 0 && c.which < axisCount) p->axes[std::size_t(c.which)] = std::fmax(-1.0f, std::fmin(1.0f, c.value));
        } else if (c.which >= 0 && c.which < buttonCount) {
            // Compared with this pad's own state, so a button pressed here counts as a new press
            // even while another pad holds it.
            if (c.value > 0 && !p->held[std::size_t(c.which)]) pressedDuringFrame_[std::size_t(c.which)] = true;
            p->held[std::size_t(c.which)] = c.value > 0;
        }
    }
    queued_.clear();
    std::bitset<buttonCount> heldNow;
    axes_.fill(0);
    for (const Pad& p : pads_) {
        heldNow |= p.held;
        for (std::size_t a = 0; a < axes_.size(); ++a) {
            float v = withDeadZone(p.axes[a]);
            // After the dead zone, the larger push wins whatever its sign: -0.9 beats 0.5. On a
            // tie the earlier pad stays.
            if (std::fabs(v) > std::fabs(axes_[a])) axes_[a] = v;
        }
    }
    // Needs the last frame's held_, so it comes before the update below. A button tapped within
    // the frame is added to held_ for this frame only.
    pressed_ = pressedDuringFrame_ | (heldNow & ~held_);
    held_ = heldNow | pressedDuringFrame_;
}

std::optional<PadButton> Gamepads::buttonFromName(std::string_view name) {
    // The copy gives SDL the terminating zero that a string_view need not have.
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return PadButton(int(b));
}

std::optional<PadAxis> Gamepads::axisFromName(std::string_view name) {
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
    return PadAxis(int(a));
}

}  // namespace nf
