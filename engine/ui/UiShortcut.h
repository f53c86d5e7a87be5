// Keys and gamepad buttons that press the button on the same object. They act only when a tap in the middle
// of the button would click it: shown, usable, and not covered by another element.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Gamepads.h"
#include "engine/Keyboard.h"

namespace nf {

class UiShortcut : public Behaviour<UiShortcut> {
public:
    std::vector<Key> keys;
    std::vector<PadButton> padButtons;

    bool pressedNow(const Keyboard& keyboard, const Gamepads& pads) const;
};

}  // namespace nf
