#include "engine/Window.h"

#include <SDL.h>

#include <string>

#include "engine/Input.h"
#include "engine/Letterbox.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace nf {

std::unique_ptr<Window> Window::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow("Numberfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    // The software renderer: the art and text are rasterised at the pixel size they are drawn at and blitted
    // one to one, which it does faster than a driver's rasteriser without a graphics card, with a fraction of
    // the memory and start-up; the picture is at most a 9:16 part of the screen. SDL_RENDER_DRIVER picks
    // another; the frame pacing is the runtime's.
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
