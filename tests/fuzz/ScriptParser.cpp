// Any text given as a script either parses into commands the player can run, or is refused naming its line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

namespace {

bool playable(const nf::ScriptCommand& c) {
    const bool onPicture = std::isfinite(c.from.x) && std::isfinite(c.from.y) && std::isfinite(c.to.x) &&
                           std::isfinite(c.to.y) && c.from.x >= 0 && c.from.x <= 1080 && c.to.x >= 0 &&
                           c.to.x <= 1080 && c.from.y >= 0 && c.from.y <= 1920 && c.to.y >= 0 && c.to.y <= 1920;
    // A drag takes two frames more than its count, which must not wrap around.
    const bool countFits = c.kind != nf::ScriptCommand::Kind::Drag || (c.count >= 1 && c.count <= UINT64_MAX - 2);
    return onPicture && countFits && c.line >= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = nf::parseScript(text, error);
    if (!script) {
        if (!error.starts_with("line ")) std::abort();
        return 0;
    }
    for (const nf::ScriptCommand& c : script->commands)
        if (!playable(c)) std::abort();
    return 0;
}
