// The services a scene brings along: score, sound, sharing, and the progress services (coins, the boost-up
// stock and the characters) with their settings. The first scene's copies live on; those of later loads
// remove themselves.
#pragma once

namespace nf {
class World;
}

// Coins, the boost-up stock and the characters.
void buildProgressServices(nf::World& world);
// Everything a scene needs to outlive it: score, sound, sharing and the progress services.
void buildLastingServices(nf::World& world);
