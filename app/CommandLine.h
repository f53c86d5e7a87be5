// The program's command line:
// `numberfall [--save-dir DIR] [--seed N] [--headless] [--frames N] [--script FILE] [--autoplay] [--dev]
// [--ads fill|no-fill|offline]`, or `numberfall --help` and `numberfall --version`.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalAdNetwork.h"

namespace nf {

struct CommandLine {
    std::filesystem::path saveDir;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::filesystem::path script;
    bool autoplay = false;  // the bot plays from the first frame
    bool dev = false;
    ad::AdFill ads = ad::AdFill::Fill;  // how the local ad network answers
    bool help = false;     // print helpText and stop
    bool version = false;  // print versionText and stop
};

// The parsed options, or nothing with the reason in error.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
extern const char* const usageText;
// What each option, key and gamepad button does: --help prints it after the usage.
extern const char* const helpText;
// "numberfall " and the version, for --version.
extern const char* const versionText;

}  // namespace nf
