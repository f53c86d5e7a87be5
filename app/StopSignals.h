// SIGTERM and SIGINT asking a run the program drives frame by frame (headless, or scripted) to stop between
// two frames, so that it ends cleanly: scene quit, store saved, exit status 128 + the signal.
#pragma once

namespace nf::StopSignals {

// From now on the two signals only note that they came.
void catchThem();
// The signal that came, or 0.
int received();

}  // namespace nf::StopSignals
