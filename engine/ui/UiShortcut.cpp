/*
 * Answers true at the first listed key or pad button found pressed; empty lists give false.
 */
#include "engine/ui/UiShortcut.h"

namespace nf {

bool UiShortcut::pressedNow(const Keyboard& keyboard, const Gamepads& pads) const {
    for (Key k : keys)
        if (keyboard.pressed(k)) return true;
    for (PadButton b : padButtons)
        if (pads.pressed(b)) return true;
    return false;
}

}  // namespace nf
