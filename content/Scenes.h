// Registers every scene of the game with the world, each built in code.
#pragma once

namespace nf {
class World;
}

void registerScenes(nf::World& world);

// The scene the game opens with.
inline constexpr const char* firstScene = "Gameplay";
