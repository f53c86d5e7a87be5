// The game's window: "Numberfall", portrait, opens at 540 x 960, resizable; its renderer draws at the
// screen's full pixel density, and the input is told where the letterboxed picture sits in window points.
#pragma once
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace nf {

class Input;

class Window {
public:
    // The open window, or nullptr after a log line when there is no video or no renderer at all.
    static std::unique_ptr<Window> open();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Mouse and touch positions arrive in window points, which differ from output pixels on dense screens.
    void updateLetterbox(Input& input);

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace nf
