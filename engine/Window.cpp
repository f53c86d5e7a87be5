#include "engine/Window.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "engine/FullScreenSupport.h"
#include "engine/Input.h"
#include "engine/Letterbox.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Store.h"

namespace nf {

namespace {
constexpr const char* widthKey = "WindowWidth";
constexpr const char* heightKey = "WindowHeight";
constexpr const char* fullScreenKey = "WindowFullScreen";
// In the browser the page decides the canvas's size, on every load, rotation and resize (SDL follows the
// canvas's size on the page); the remembered size and full screen are the desktop window's alone.
#ifdef __EMSCRIPTEN__
constexpr bool pageSizesWindow = true;
#else
constexpr bool pageSizesWindow = false;
#endif
}  // namespace

std::unique_ptr<Window> Window::open() {
    // The game takes no typed text, so X11's input method gets an empty table of compose sequences instead of
    // parsing the locale's large one, which was most of opening the display (15 of 25 ms); a table the
    // player chose is kept.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // The screen may sleep on the menu; the game keeps it awake during play (device::keepScreenAwake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow("Numberfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, defaultWidth,
                                  defaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    // The software renderer: the art and text are rasterised at the pixel size they are drawn at and blitted
    // one to one, which it does faster than a driver's rasteriser without a graphics card, with a fraction of
    // the memory and start-up; the picture is at most a 9:16 part of the screen. SDL_RENDER_DRIVER picks
    // another; the frame pacing is the runtime's.
    // Its pixels go to the window as they are, not through a texture of a driver's renderer, which would
    // load a whole graphics stack (with a software rasteriser, over 100 MB and most of a second) to copy them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (!w->renderer_) {
        Log::error(std::string("no renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) Log::info(std::string("renderer: ") + info.name);
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::updateLetterbox(Input& input) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Letterbox box = Letterbox::fit(w, h);
    input.setWindowMapping({float(box.x), float(box.y)}, box.scale, Screen::height);
}

}  // namespace nf

namespace nf {

void Window::restore(Store& store) {
    if (pageSizesWindow) {
        SDL_ShowWindow(window_);
        return;
    }
    const int w = store.getInt(widthKey, defaultWidth);
    const int h = store.getInt(heightKey, defaultHeight);
    SDL_Rect usable{0, 0, 16384, 16384};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
    if (w < minimumSide || h < minimumSide || w > 16384 || h > 16384) {
        Log::warn("the remembered window size " + std::to_string(w) + " x " + std::to_string(h) +
                  " is not sane: the window opens at " + std::to_string(defaultWidth) + " x " +
                  std::to_string(defaultHeight));
    } else if (w != defaultWidth || h != defaultHeight) {
        // A size remembered on a bigger screen shrinks to this one's, keeping its shape.
        const float fit = std::min({1.0f, float(usable.w) / float(w), float(usable.h) / float(h)});
        SDL_SetWindowSize(window_, std::max(minimumSide, int(float(w) * fit)), std::max(minimumSide, int(float(h) * fit)));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (std::string why; store.getInt(fullScreenKey, 0) == 1) {
        if (fullScreenTakes(window_, why)) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        else Log::warn("the game opens in a window, not full screen: " + why);
    }
    SDL_ShowWindow(window_);
}

bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::toggleFullScreen(Store& store) {
    const bool wanted = !fullScreen();
    // A request that would not be honoured would leave a cut-off picture: the window stays as it is.
    if (std::string why; wanted && !fullScreenTakes(window_, why)) {
        Log::warn("staying in a window, full screen cannot be had: " + why);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warn(std::string("cannot change to or from full screen: ") + SDL_GetError());
        return;
    }
    if (!pageSizesWindow) store.setInt(fullScreenKey, wanted ? 1 : 0);
}

void Window::rememberSize(Store& store) {
    if (pageSizesWindow) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w < minimumSide || h < minimumSide) return;
    if (store.getInt(widthKey, defaultWidth) != w) store.setInt(widthKey, w);
    if (store.getInt(heightKey, defaultHeight) != h) store.setInt(heightKey, h);
}

}  // namespace nf
