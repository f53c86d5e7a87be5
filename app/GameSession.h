// One run of the game as the command line asks: the runtime, its script and its frame limit, played frame by
// frame. The desktop drives a session with a loop; the browser calls step() from its animation frames, which
// is why everything here lives on the heap and outlives any one call.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "engine/Runtime.h"

namespace nf {

class GameSession {
public:
    // Null, with the reason in error, when the script cannot be read. Dumps also go to dumpEcho when given.
    static std::unique_ptr<GameSession> start(const CommandLine& options, std::string& error,
                                              std::ostream* dumpEcho = nullptr);
    // start() in two parts, for a page that hands the browser back its thread in between: the runtime (and
    // the script read), then enterFirstScene() before the first step().
    static std::unique_ptr<GameSession> open(const CommandLine& options, std::string& error,
                                             std::ostream* dumpEcho = nullptr);
    void enterFirstScene();

    // No script and no frame limit: the session runs until the player quits.
    bool endless() const { return !player_ && !limit_; }
    // Runs one frame of the game (with the script's input for it); false once the session has ended. Paced,
    // a window's frame then waits out the rest of its share of the frame rate (the browser paces its own).
    bool step(bool paced = false);
    // Runs what the script has left that takes no frame; the exit status: 0 done, 2 a script error (printed).
    int finish(std::ostream& err);

    Runtime& runtime() { return *runtime_; }

private:
    GameSession() = default;

    std::unique_ptr<Runtime> runtime_;
    std::optional<Script> script_;  // until the first scene is entered
    std::ostream* dumpEcho_ = nullptr;
    bool autoplay_ = false;
    std::optional<ScriptPlayer> player_;
    std::optional<std::uint64_t> limit_;
    bool scripting_ = false;
    std::string error_;
};

}  // namespace nf
