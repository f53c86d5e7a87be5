// Plays an automation script against the running game: feeds its input frame by frame and writes dumps.
#pragma once
#include <iosfwd>
#include <string>

#include "app/Script.h"

namespace nf {

class Runtime;

class ScriptPlayer {
public:
    // Each dump also goes to dumpEcho, when given, on one line after its file name (the browser's console).
    ScriptPlayer(Script script, Runtime& runtime, std::ostream* dumpEcho = nullptr)
        : script_(std::move(script)), runtime_(runtime), dumpEcho_(dumpEcho) {}

    // Runs the commands that take no frame, then queues the input of the next frame.
    // False when the script has ended (or failed: then error holds "line N: ...").
    bool prepareFrame(std::string& error);
    // Runs what is left that takes no frame, such as a final dump.
    bool finish(std::string& error);

private:
    bool runInstant(std::string& error);
    void queueInput(const ScriptCommand& c);

    Script script_;
    Runtime& runtime_;
    std::ostream* dumpEcho_;
    std::size_t next_ = 0;
    std::uint64_t progress_ = 0;  // frames of the current command done so far
};

}  // namespace nf
