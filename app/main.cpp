// numberfall: the game, or `numberfall prefs ...` to read and change the saved progress.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/PrefsCommand.h"
#include "engine/HeapTuning.h"

int main(int argc, char** argv) {
    nf::tuneHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Tested before the option parser runs, and only as the first word: `prefs x` passes just `x`
    // on, while a later `prefs` reaches parseCommandLine like any other argument.
    if (!args.empty() && args[0] == "prefs")
        return nf::runPrefsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    std::string error;
    auto options = nf::parseCommandLine(args, error);
    if (!options) {
        std::cerr << "numberfall: " << error << '\n' << nf::usageText;
        return 2;
    }
    // Both flags may be given: the help text prints first, then the version, and the program ends
    // with 0 without starting a game.
    if (options->help) std::cout << nf::usageText << nf::helpText;
    if (options->version) std::cout << nf::versionText;
    if (options->help || options->version) return 0;
    return nf::runGame(*options);
}
