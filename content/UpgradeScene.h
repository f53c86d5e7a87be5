// The scene "Upgrade": the two upgrade tracks on cards, each with its level, what the next level buys and a
// buy button showing the price, over the game's backdrop; Back returns to the game.
#pragma once

namespace nf {
class World;
}

void buildUpgradeScene(nf::World& world);
