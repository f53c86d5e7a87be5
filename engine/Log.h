// Development log: one line per event, every line to dev.log in the save folder; the terminal (stderr) gets
// warnings and errors, and the info lines too only in a development build (or with --dev), so that a player's
// terminal stays quiet.
// Tiers: info (normal operation worth a trace), warn (bad data or a missing asset, safe default taken),
// error (something the player may notice), dev (written only in development builds).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nf::Log {

void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);
// Written only when this is a development build (or --dev turned it on).
void dev(std::string_view line);

// Text from outside (a key, a value, a file name) as it may appear in a line: in double quotes, with quotes,
// backslashes and control characters escaped, so that it can neither break a line nor fake one.
std::string quoted(std::string_view text);

bool developmentBuild();
void setDevelopmentBuild(bool on);

// Also appends every line to this file from now on; an unwritable file, or a symbolic link in its place,
// is reported once and skipped. Past fileCap bytes the file becomes <file>.1 (replacing an older one) and
// a fresh file goes on.
void openFile(const std::filesystem::path& file);
constexpr long fileCap = 4 * 1024 * 1024;
void closeFile();
void setQuiet(bool quiet);  // stop echoing to stderr (tests keep their output readable)

// Tests read back what was logged. Lines keep their text exactly as written, without the tier prefix.
struct Capture {
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<std::string> lines;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
};

}  // namespace nf::Log
