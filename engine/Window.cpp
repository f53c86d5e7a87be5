#include "engine/Window.h"

#include <SDL.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace nf {

Window::Window() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("no video: ") + SDL_GetError());
        return;
    }
    window_ = SDL_CreateWindow("Numberfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) Log::error(std::string("no renderer: ") + SDL_GetError());
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::updateLetterbox(Input& input) {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    float scale = std::min(float(w) / Screen::width, float(h) / Screen::height);
    Vec2 offset{(float(w) - Screen::width * scale) / 2, (float(h) - Screen::height * scale) / 2};
    input.setWindowMapping(offset, scale, Screen::height);
}

void Window::beginDraw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void Window::present() { SDL_RenderPresent(renderer_); }

}  // namespace nf
