// A test scene of the user interface: anchored panels, labels in three alignments, the
// three fill methods, a count-down cover, a fading image, and buttons (one unusable) that count taps.
#pragma once

namespace nf {
class World;
}

void buildUiTestScene(nf::World& world);
