// The game's window: "Numberfall", portrait, opens at 540 x 960, resizable; its renderer draws at the
// screen's full pixel density, and the input is told where the letterboxed picture sits in window points.
// It remembers its size and whether it fills the screen in the store ("WindowWidth", "WindowHeight",
// "WindowFullScreen"), and opens the next time as it was left. In the browser the page alone sizes it.
#pragma once
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace nf {

class Input;
class Store;

class Window {
public:
    // The open window, or nullptr after a log line when there is no video or no renderer at all.
    static std::unique_ptr<Window> open();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Mouse and touch positions arrive in window points, which differ from output pixels on dense screens.
    void updateLetterbox(Input& input);

    // Takes the remembered size and full screen, then shows the window (it opens hidden, so it never flashes
    // at the wrong size). A remembered size that is not sane is logged and the default kept.
    void restore(Store& store);
    // Full screen at the desktop's own resolution, the picture letterboxed; remembered.
    void toggleFullScreen(Store& store);
    bool fullScreen() const;
    // Called when the size changed: remembered while the window is neither full screen nor maximised.
    void rememberSize(Store& store);

    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;
    static constexpr int minimumSide = 120;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace nf
