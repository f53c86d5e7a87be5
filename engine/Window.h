// The game's window: portrait, resizable, letterboxed to the reference resolution.
#pragma once
#include "engine/Vec2.h"

struct SDL_Window;
struct SDL_Renderer;

namespace nf {

class Input;

class Window {
public:
    // Opens the window; on failure logs and leaves ok() false so the game can run on without one.
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Recomputes the letterbox after a resize and tells the input how window pixels map to the screen.
    void updateLetterbox(Input& input);
    void beginDraw();
    void present();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace nf
