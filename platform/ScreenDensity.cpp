/*
 * Asks SDL for the diagonal density of display 0, the first.
 */
#include "platform/ScreenDensity.h"

#include <SDL.h>

namespace nf {

float screenDpi() {
    float dpi = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) return 0;
    return dpi;
}

}  // namespace nf
