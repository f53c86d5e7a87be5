// The cannon of the scene "Gameplay": a body that wears the chosen character, the outline it is touched by,
// and three guns, low on the screen within the band it may be dragged in.
#pragma once

namespace nf {
class World;
}

void buildPlayer(nf::World& world);
