// Runs the game as the command line asks: in a window, or headless for a number of frames or a script.
#pragma once
#include "app/CommandLine.h"

namespace nf {

// The process exit status: 0 done, 2 a script error.
int runGame(const CommandLine& options);

}  // namespace nf
