/*
 * Turns a list of words into a CommandLine in one pass from left to right, and holds the texts the
 * program prints about itself. The first word it can't accept ends the parse with the reason in
 * error and no options returned. An option given twice keeps its last value. Rules that join
 * several options are checked after the loop, since the options may come in any order.
 */
#include "app/CommandLine.h"

#include "app/Numbers.h"

namespace nf {

// The prefs form is listed here, but parseCommandLine refuses the word prefs as an unknown option,
// so that form has to be told apart before the parse.
const char* const usageText =
    "usage: numberfall [--save-dir DIR] [--seed N] [--headless] [--frames N] [--script FILE] [--autoplay] [--dev]\n"
    "                  [--ads fill|no-fill|offline]\n"
    "       numberfall prefs [--save-dir DIR] list | get KEY | set-int KEY VALUE | set-string KEY VALUE | delete KEY\n"
    "       numberfall --help | --version\n";

// NUMBERFALL_VERSION has to expand to a string literal: the compiler joins it to the literals on
// either side.
const char* const versionText = "numberfall " NUMBERFALL_VERSION "\n";

const char* const helpText =
    "\n"
    "  --save-dir DIR   where progress, dev.log and screenshot.png live (default $XDG_DATA_HOME/numberfall)\n"
    "  --seed N         seed the random generator, for repeatable runs\n"
    "  --headless       no window, silent, 1/60 s per frame; needs --frames or --script\n"
    "  --frames N       stop after N frames\n"
    "  --script FILE    play an automation script (see the README)\n"
    "  --autoplay       let the autoplay bot play\n"
    "  --dev            write development-only warnings, and every log line to the terminal too\n"
    "  --ads MODE       how the local ad network answers: fill, no-fill or offline\n"
    "\n"
    "Keys: arrows or A D W S steer, Enter plays / restarts / revives / closes a video, Esc or P pauses and resumes,\n"
    "Esc skips the revive offer or a video, 1 2 3 launch missile, bomb, laser, Space draws a weapon, M mutes,\n"
    "F11 full screen.\n"
    "Gamepads: left stick or d-pad steer, X Y B launch (X draws on the menu), A confirms, Start pauses, B skips.\n";

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so that the loop's own step then
        // passes both: for `--seed 7`, i goes from 0 to 1 here and on to 2. The word is taken
        // whatever it looks like, so `--script --dev` names a file called --dev. The reference a
        // was bound before i moved and still names the option in messages.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--dev") {
            c.dev = true;
        } else if (a == "--save-dir" || a == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            // An empty path would quietly mean the default folder, or no script at all.
            if (v->empty()) {
                error = a + (a == "--script" ? " needs a file" : " needs a directory") + ", not an empty name";
                return std::nullopt;
            }
            (a == "--script" ? c.script : c.saveDir) = *v;
        } else if (a == "--ads") {
            auto v = value();
            if (!v) return std::nullopt;
            auto fill = ad::adFillNamed(*v);
            if (!fill) {
                error = "--ads needs fill, no-fill or offline, not '" + *v + "'";
                return std::nullopt;
            }
            c.ads = *fill;
        } else if (a == "--seed" || a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            // Digits only: a sign, trailing letters or a number past 64 bits gives nothing.
            auto n = parseUnsigned(*v);
            if (!n) {
                error = a + " needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--seed" ? c.seed : c.frames) = *n;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (c.help || c.version) return c;  // asked how to run it: no run to check
    // Tests whether frames was given, not its value: `--headless --frames 0` passes.
    if (c.headless && !c.frames && c.script.empty()) {
        error = "--headless needs --frames N or --script FILE to know when to stop";
        return std::nullopt;
    }
    return c;
}

}  // namespace nf
