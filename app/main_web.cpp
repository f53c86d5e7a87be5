// numberfall in the browser: the page passes its URL parameters as the command line, and the browser's
// animation frames drive the game, one runtime frame each (the runtime decides what a frame does). Start-up
// is spread over the first animation frames, a part each, so that the page never stops answering for long.
#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"

namespace {

nf::GameSession* g_session = nullptr;  // lives until the session ends; the browser calls back into it

// The parts of start-up after the runtime, in animation frames before the game's first frame: the first
// scene in one, then its art and the interface's, a few milliseconds of making each frame (a slow phone's
// task stays short so), for at most so many frames: the first frame makes whatever is left.
enum class Starting { FirstScene, WorldArt, InterfaceArt, Done };
Starting g_starting = Starting::FirstScene;
constexpr double kArtSecondsPerFrame = 0.008;
constexpr int kMostArtFrames = 60;
int g_artFrames = 0;

void frame(void*) {
    switch (g_starting) {
        case Starting::FirstScene:
            g_session->enterFirstScene();
            g_starting = Starting::WorldArt;
            return;
        case Starting::WorldArt:
            if (g_session->runtime().prepareAhead(nf::Runtime::Ahead::World, kArtSecondsPerFrame) ||
                ++g_artFrames >= kMostArtFrames)
                g_starting = Starting::InterfaceArt;
            return;
        case Starting::InterfaceArt:
            if (g_session->runtime().prepareAhead(nf::Runtime::Ahead::Interface, kArtSecondsPerFrame) ||
                ++g_artFrames >= 2 * kMostArtFrames)
                g_starting = Starting::Done;
            return;
        case Starting::Done: break;
    }
    if (g_session->step()) return;
    emscripten_cancel_main_loop();
    const int status = g_session->finish(std::cerr);
    delete g_session;  // the runtime shuts down as on the desktop: quit hooks, the store saved
    g_session = nullptr;
    std::cout << "numberfall: finished with status " << status << std::endl;
}

}  // namespace

// The frames run so far, for the page's frame-rate count.
extern "C" EMSCRIPTEN_KEEPALIVE double numberfall_frames() {
    return g_session ? double(g_session->runtime().clock.frame) : -1.0;
}

// Saves the store now, for the page: before another tab of the game takes the save over.
extern "C" EMSCRIPTEN_KEEPALIVE void numberfall_save_now() {
    if (g_session) g_session->runtime().store.save();
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = nf::parseCommandLine(args, error);
    if (!options) {
        std::cerr << "numberfall: " << error << '\n';
        return 2;
    }
    auto session = nf::GameSession::open(*options, error, &std::cout);
    if (!session) {
        std::cerr << "numberfall: " << error << '\n';
        return 2;
    }
    g_session = session.release();
    // Frame rate 0: one frame per animation frame of the page, paced by the display.
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
