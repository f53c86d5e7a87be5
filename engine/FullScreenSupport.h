// Whether the window system will make a window fill the screen when asked. On X11 that is the window
// manager's work: without one (a bare X server, a kiosk, Xvfb) SDL takes the window for full screen and
// draws the whole screen's picture while the server keeps the window at its size, so that the player sees a
// cut-off part of it. Elsewhere a request is taken to be honoured.
#pragma once
#include <string>

struct SDL_Window;

namespace nf {

// False, with the reason in why, when a full-screen request would not be honoured.
bool fullScreenTakes(SDL_Window* window, std::string& why);

}  // namespace nf
