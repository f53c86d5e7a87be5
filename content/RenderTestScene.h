// A development scene for looking at the renderer: tinted balls with numbers, overlaps in sorting order,
// a turning sprite, world text, a placeholder for missing art and a user-interface bar with a score.
#pragma once

namespace nf {
class World;
}

void buildRenderTestScene(nf::World& world);
