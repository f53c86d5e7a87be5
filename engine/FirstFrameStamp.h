// Start-up timed from outside: with NUMBERFALL_FIRST_FRAME_STAMP set, the moment the first frame was shown is
// written to the standard error as "first frame shown: <microseconds since the epoch>" (bench/program).
#pragma once

namespace nf::FirstFrameStamp {

// Called once the first frame's picture is out: in a window after it was presented (the software renderer
// hands its pixels to the display server and waits for them to be taken), headless after the frame ran.
void firstFrameShown();

}  // namespace nf::FirstFrameStamp
