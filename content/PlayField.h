// The measures of the play field, chosen for a phone held upright: 20 world units from the bottom of the
// screen to the top (96 reference pixels per unit), seven balls side by side, the cannon low on the screen.
#pragma once
#include <array>

#include "engine/Color.h"

namespace PlayField {

constexpr float cameraSize = 10;          // half the visible height: the screen spans y = -10 .. 10
constexpr float ballDiameter = 1.55f;     // about seven across the 11.25-unit width
constexpr float ballRadius = 0.75f;       // the collider, a hair inside the drawn ball
constexpr float numberSize = 0.78f;       // em height of the number on a ball
// A ball's tint by its number, 1, 2, 3-4, 5-8, 9-16, 17 and up: cool and calm to hot and tough.
constexpr std::array<nf::Color, 6> ballColors{nf::Color::bytes(86, 196, 120), nf::Color::bytes(64, 170, 214),
                                              nf::Color::bytes(112, 120, 232), nf::Color::bytes(186, 96, 220),
                                              nf::Color::bytes(240, 140, 60), nf::Color::bytes(232, 72, 84)};
constexpr float coinDiameter = 0.95f;
constexpr float itemDiameter = 1.05f;
constexpr float bulletSize = 0.42f;
// The cannon moves between these; balls whose top has passed below the lower one are past it.
constexpr float limitBottom = -8.6f;
constexpr float limitTop = -4.5f;

}  // namespace PlayField
