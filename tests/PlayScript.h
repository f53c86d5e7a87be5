// Plays an automation script against a test's runtime as the headless runner does.
#pragma once
#include <string>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/Runtime.h"

namespace nf::test {

// The error the script stopped with, or empty when it ran to its end.
inline std::string playScript(Runtime& runtime, const std::string& text) {
    std::string error;
    auto script = parseScript(text, error);
    if (!script) return error;
    ScriptPlayer player(std::move(*script), runtime);
    while (player.prepareFrame(error)) runtime.runFrame();
    if (error.empty()) player.finish(error);
    return error;
}

}  // namespace nf::test
