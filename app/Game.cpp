#include "app/Game.h"

#include <iostream>

#include "app/GameSession.h"

namespace nf {

int runGame(const CommandLine& options) {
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
    while (session->step(true)) {
    }
    return session->finish(std::cerr);
}

}  // namespace nf
