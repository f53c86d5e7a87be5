// The scene "Gameplay": the camera over the play field, the game's controller with its tuning, the cannon's
// line and the services that outlive the scene.
#pragma once

namespace nf {
class World;
}

void buildGameplayScene(nf::World& world);
