/*
 * Reads an automation script into a list of commands, one per line, without running any of them.
 * Each line is split into words, matched to a row of the grammar table for its name and argument
 * count, and then checked value by value in that command's branch. The first bad line refuses the
 * whole script, so whoever plays it gets either every command, with its values in range, or none.
 * Each command keeps its line number.
 */
#include "app/Script.h"

#include <cstdint>
#include <sstream>
#include <system_error>

#include "app/Numbers.h"
#include "engine/FileBytes.h"
#include "engine/Gamepads.h"
#include "engine/Keyboard.h"
#include "engine/Screen.h"
#include "gameplay/GameState.h"

namespace nf {

namespace {

// Splits at white space and knows no quotes, so a file name with a space in it counts as two
// arguments and the line is refused. A carriage return at the end of a line is white space too and
// drops out.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The lines that make sense now; the rest of the game adds its own commands as its systems arrive.
struct Grammar {
    const char* name;
    // Not counting the command's own name: `tap X Y` has 2.
    std::size_t arguments;
    const char* usage;
};
// A new row also needs its own branch in parseScript: the last branch there takes every name not
// handled before it for a tap or a drag, and would index words that the row's argument count does
// not promise.
constexpr Grammar grammar[] = {
    {"frames", 1, "frames N"},
    {"tap", 2, "tap X Y"},
    {"drag", 5, "drag X0 Y0 X1 Y1 N"},
    {"screenshot", 1, "screenshot FILE"},
    {"dump", 1, "dump FILE"},
    {"press", 1, "press NAME"},
    {"autoplay", 1, "autoplay on|off"},
    {"autoclose", 1, "autoclose on|off"},
    {"until", 2, "until STATE N"},
    {"key", 1, "key NAME"},
    {"gamepad", 2, "gamepad BUTTON|AXIS VALUE"},
};

}  // namespace

std::optional<Script> parseScript(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments count towards the limit too, which keeps lineNumber equal to
        // the line an editor shows.
        if (++lineNumber > maxScriptLines) {
            error = "the script is longer than " + std::to_string(maxScriptLines) + " lines";
            return std::nullopt;
        }
        auto w = words(line);
        // A comment needs a line of its own: in `tap 5 5 # start` the last two words count as
        // arguments, 4 instead of 2. Words are never empty, so the first character is there to
        // look at.
        if (w.empty() || w[0][0] == '#') continue;
        // Returns nullopt itself, so that a refusal is a single return statement with the line
        // number already in the message.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        const Grammar* g = nullptr;
        for (const auto& candidate : grammar)
            if (w[0] == candidate.name) g = &candidate;
        if (!g) return fail("unknown command '" + w[0] + "'");
        // From here on each branch may index its arguments without checking the size of w again.
        if (w.size() - 1 != g->arguments) return fail(std::string("expected '") + g->usage + "'");

        ScriptCommand c;
        c.line = lineNumber;
        auto number = [&](std::size_t i) { return parseFloat(w[i]); };
        if (w[0] == "frames") {
            auto n = parseUnsigned(w[1]);
            if (!n) return fail("frames needs a whole number, not '" + w[1] + "'");
            c.kind = ScriptCommand::Kind::Frames;
            // Zero is accepted here, while a drag refuses it.
            c.count = *n;
        } else if (w[0] == "dump" || w[0] == "screenshot") {
            c.kind = w[0] == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
            c.file = w[1];
        } else if (w[0] == "autoplay") {
            if (w[1] != "on" && w[1] != "off") return fail("autoplay is on or off, not '" + w[1] + "'");
            c.kind = ScriptCommand::Kind::Autoplay;
            c.autoplay = w[1] == "on";
        } else if (w[0] == "autoclose") {
            if (w[1] != "on" && w[1] != "off") return fail("autoclose is on or off, not '" + w[1] + "'");
            c.kind = ScriptCommand::Kind::Autoclose;
            c.autoclose = w[1] == "on";
        } else if (w[0] == "until") {
            bool known = false;
            for (GameState state : {GameState::Prepare, GameState::Playing, GameState::Revive, GameState::GameOver})
                known |= w[1] == gameStateName(state);
            if (!known) return fail("'" + w[1] + "' is not a game state (Prepare, Playing, Revive, GameOver)");
            auto n = parseUnsigned(w[2]);
            if (!n) return fail("until needs a whole number of frames, not '" + w[2] + "'");
            c.kind = ScriptCommand::Kind::Until;
            // The state's name travels in the field that holds the button's name for press; kind
            // tells which of the two it is.
            c.button = w[1];
            c.count = *n;
        } else if (w[0] == "key") {
            auto key = Keyboard::fromName(w[1]);
            if (!key) return fail("'" + w[1] + "' is not a key (Escape, Return, Left, A, 1, F11, ...)");
            c.kind = ScriptCommand::Kind::Key;
            c.code = int(*key);
        } else if (w[0] == "gamepad") {
            auto button = Gamepads::buttonFromName(w[1]);
            auto axis = Gamepads::axisFromName(w[1]);
            // One name is looked up in both sets, and the set that knows it decides the range
            // allowed for the value. It is stored as an axis only if no button has that name.
            if (!button && !axis)
                return fail("'" + w[1] + "' is not a gamepad button or axis (a, b, x, y, start, dpleft, leftx, ...)");
            auto v = number(2);
            // Written so that nan, for which every comparison is false, is refused too.
            if (!v || (button && *v != 0 && *v != 1) || (axis && !(*v >= -1 && *v <= 1)))
                return fail(std::string("a gamepad ") + (button ? "button is 0 or 1" : "axis is -1 to 1") + ", not '" +
                            w[2] + "'");
            c.kind = ScriptCommand::Kind::Gamepad;
            c.axis = !button;
            c.code = button ? int(*button) : int(*axis);
            c.value = *v;
        } else if (w[0] == "press") {
            c.kind = ScriptCommand::Kind::Press;
            c.button = w[1];
        } else {
            // Both commands share this loop, which reads x and y in turn: even i is an x, checked
            // against the width, and odd i a y, checked against the height. Both edges are
            // allowed. `drag 100 200 300 400 10` gives from (100, 200), to (300, 400) and a count
            // of 10, while a tap reads two numbers and uses its one point for both ends.
            std::size_t coordinates = w[0] == "tap" ? 2 : 4;
            float v[4] = {};
            for (std::size_t i = 0; i < coordinates; ++i) {
                auto n = number(i + 1);
                if (!n) return fail("'" + w[i + 1] + "' is not a number");
                // Also refuses nan and inf, which would poison every position computed from them.
                const float side = i % 2 == 0 ? Screen::width : Screen::height;
                if (!(*n >= 0 && *n <= side))
                    return fail("'" + w[i + 1] + "' is off the 1080 x 1920 picture");
                v[i] = *n;
            }
            c.kind = w[0] == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Drag;
            c.from = {v[0], v[1]};
            c.to = w[0] == "tap" ? c.from : Vec2{v[2], v[3]};
            if (c.kind == ScriptCommand::Kind::Drag) {
                auto n = parseUnsigned(w[5]);
                // The press and the release add two frames, which must still fit the frame counter.
                if (!n || *n == 0 || *n > UINT64_MAX - 2)
                    return fail("a drag lasts a whole number of frames, at least 1, not '" + w[5] + "'");
                c.count = *n;
            }
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> loadScript(const std::filesystem::path& file, std::string& error) {
    // Passing ec keeps a failed lookup from throwing: a missing file just counts as no directory
    // here, and readFileBytes then gives the reason.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot read the script " + file.string() + ": it is a directory";
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::vector<char>> bytes = readFileBytes(file, maxScriptBytes, why);
    if (!bytes) {
        error = "cannot read the script " + file.string() + ": " + why;
        return std::nullopt;
    }
    // A parse error goes out as parseScript wrote it, with the line number but not the file's
    // name.
    return parseScript(std::string(bytes->begin(), bytes->end()), error);
}

}  // namespace nf
