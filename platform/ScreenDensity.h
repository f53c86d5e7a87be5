// The density of the screen the game is shown on, in dots per inch.
#pragma once

namespace nf {

// 0 when it cannot be known (no display, as in headless runs).
float screenDpi();

}  // namespace nf
