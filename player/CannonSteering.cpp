/*
 * Adds keys, d-pad and left stick into one direction each frame, caps it, and passes the player
 * controller a step scaled by speed and frame time. The controller's SteerBy checks the game state
 * and applies the limits, so neither is checked here.
 */
#include "player/CannonSteering.h"

#include <algorithm>

#include "core/Miswired.h"
#include "engine/Gamepads.h"
#include "engine/Keyboard.h"
#include "engine/Time.h"
#include "player/PlayerController.h"

namespace {
float heldAxis(bool negative, bool positive) { return float(positive) - float(negative); }
}  // namespace

void CannonSteering::update() {
    PlayerController* player = requiredInstance(PlayerController::Instance);
    if (!player) return;
    using nf::Key;
    using nf::PadAxis;
    using nf::PadButton;
    const nf::Keyboard& keys = nf::Keyboard::current();
    const nf::Gamepads& pads = nf::Gamepads::current();
    nf::Vec2 keyed{heldAxis(keys.held(Key::Left) || keys.held(Key::A), keys.held(Key::Right) || keys.held(Key::D)),
                   heldAxis(keys.held(Key::Down) || keys.held(Key::S), keys.held(Key::Up) || keys.held(Key::W))};
    nf::Vec2 padded{heldAxis(pads.held(PadButton::DpadLeft), pads.held(PadButton::DpadRight)),
                    heldAxis(pads.held(PadButton::DpadDown), pads.held(PadButton::DpadUp))};
    // The stick's y grows downwards.
    nf::Vec2 stick{pads.axis(PadAxis::LeftX), -pads.axis(PadAxis::LeftY)};
    nf::Vec2 way = keyed + padded + stick;
    // A key and the stick pushed the same way add up to 2, so each axis is capped first. Right and
    // up together then give (1, 1), length 1.41, which the division turns into about (0.71, 0.71).
    way = {std::clamp(way.x, -1.0f, 1.0f), std::clamp(way.y, -1.0f, 1.0f)};
    if (way.x == 0 && way.y == 0) return;
    // Diagonals are no faster than straight lines.
    if (float length = way.length(); length > 1) way = way / length;
    player->SteerBy(way * (speed * nf::Time::deltaTime()));
}
