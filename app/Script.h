// Automation scripts: one command per line, read whole before the game starts so that a bad line
// stops the run before anything happens. Coordinates are pixels of the 1080 x 1920 picture, origin top-left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace nf {

struct ScriptCommand {
    enum class Kind { Frames, Tap, Drag, Screenshot, Dump, Press, Autoplay, Autoclose, Until, Key, Gamepad };
    Kind kind = Kind::Frames;
    int line = 0;
    std::uint64_t count = 0;  // frames to run, or frames a drag lasts
    Vec2 from;
    Vec2 to;
    std::string file;  // of a screenshot or a dump
    std::string button;  // the object name a press looks for; the game state an until waits for
    bool autoplay = false;  // the bot is turned on, or off
    bool autoclose = false; // a watched video closes by itself, or waits for Close
    int code = 0;           // the key, or the gamepad button or axis
    bool axis = false;      // a gamepad line sets an axis rather than a button
    float value = 0;        // what a gamepad line sets: 1 or 0 for a button, -1..1 for an axis
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// Far beyond any script a person or a test writes: a larger one is refused, after reading no more than this.
inline constexpr std::size_t maxScriptBytes = 1024 * 1024;
inline constexpr int maxScriptLines = 100'000;

// The parsed script, or nothing with "line N: what is wrong" in error.
std::optional<Script> parseScript(const std::string& text, std::string& error);
std::optional<Script> loadScript(const std::filesystem::path& file, std::string& error);

}  // namespace nf
