// The camera and the starry backdrop that every scene of the game stands on.
#pragma once

namespace nf {
class World;
}

// The main camera, showing halfHeight world units above and below its centre, over a backdrop filling the view.
void buildCamera(nf::World& world, float halfHeight);
