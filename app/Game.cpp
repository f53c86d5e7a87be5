#include "app/Game.h"

#include <iostream>

#include "app/GameSession.h"
#include "app/StopSignals.h"

namespace nf {

int runGame(const CommandLine& options) {
    // The window's own loop stops on these through SDL; a loop driven from here checks between frames.
    if (!options.script.empty() || options.frames) StopSignals::catchThem();
    std::string error;
    auto session = GameSession::start(options, error);
    if (!session) {
        std::cerr << "numberfall: " << error << '\n';
        return 2;
    }
    if (session->endless()) {
        session->runtime().run();
        return 0;
    }
    while (session->step(true))
        if (StopSignals::received()) return 128 + StopSignals::received();
    return session->finish(std::cerr);
}

}  // namespace nf
