// Builds the main game screen of the game scene on the canvas: the menu's title and Play button, the in-game
// display with the boost-up buttons, the revive offer and the game-over panel, all driven by a UIManager.
#pragma once

namespace nf {
class World;
}

// Call after the merge board is built: the screen hides the board's draw button when a game starts.
void buildMainScreen(nf::World& world);
