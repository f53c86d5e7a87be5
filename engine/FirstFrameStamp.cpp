#include "engine/FirstFrameStamp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace nf::FirstFrameStamp {

void firstFrameShown() {
    if (!std::getenv("NUMBERFALL_FIRST_FRAME_STAMP")) return;
    // The wall clock, which the shell that started us also reads; the steady clock has no shared origin.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "first frame shown: %lld\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(since).count()));
}

}  // namespace nf::FirstFrameStamp
