// The progress services a scene brings along: coins, the boost-up stock and the characters, with their
// settings. The first scene's copies live on; those of later loads remove themselves.
#pragma once

namespace nf {
class World;
}

void buildProgressServices(nf::World& world);
