// The program's command line:
// `numberfall [--save-dir DIR] [--seed N] [--headless] [--frames N] [--script FILE] [--autoplay] [--dev]
// [--ads fill|no-fill|offline]`.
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
};

// The parsed options, or nothing with the reason in error.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
extern const char* const usageText;

}  // namespace nf
