// Builds the main game screen of the game scene on the canvas: the menu's title and Play button, the in-game
// display with the boost-up buttons, the revive offer and the game-over panel, all driven by a UIManager.
#pragma once
#include "engine/Vec2.h"

namespace nf {
class World;
}

// The size the game-over panel shows the last moment of a lost game at, in reference pixels: 9:16 like the
// screen it was taken from. The screenshot is kept in memory at this size.
inline constexpr nf::Vec2 shareImageSize{333, 592};

// Call after the merge board is built: the screen hides the board's draw button when a game starts.
void buildMainScreen(nf::World& world);
