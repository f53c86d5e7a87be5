// The scene "Character": the row of characters on a lit stage, the centred one's name and price, Unlock or
// Select below it, and Back.
#pragma once

namespace nf {
class World;
}

void buildCharacterScene(nf::World& world);
