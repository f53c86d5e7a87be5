// Builds the merge board of the menu into the game scene: its cells, the piece templates, the board
// controller, the spinning weapon preview and the draw button ("getWeaponBtn").
#pragma once

namespace nf {
class World;
}

void buildMergeBoard(nf::World& world);
