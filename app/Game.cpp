#include "app/Game.h"

#include <iostream>

#include "app/AutoplayBot.h"
#include "app/ScriptPlayer.h"
#include "app/StopSignals.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SaveFolder.h"
#include "platform/AdNetworkHost.h"

namespace nf {

int runGame(const CommandLine& options) {
    // The window's own loop stops on these through SDL; a loop driven from here checks between frames.
    const bool drivenHere = !options.script.empty() || options.frames;
    if (drivenHere) StopSignals::catchThem();
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = loadScript(options.script, error);
        if (!script) {
            std::cerr << "numberfall: " << error << '\n';
            return 2;
        }
    }

    RuntimeOptions ro;
    ro.saveFolder = SaveFolder::resolve(options.saveDir);
    Log::openFile(ro.saveFolder / "dev.log");
    ro.headless = options.headless;
    ro.seeded = options.seed.has_value();
    ro.seed = options.seed.value_or(0);
    ro.development = options.dev;

    ad::AdNetworkHost::nextSettings.fill = options.ads;
    Runtime runtime(ro);
    registerScenes(runtime.world);
    runtime.world.loadSceneNow(firstScene);
    if (options.autoplay) AutoplayBot::Set(runtime.world, true);

    if (!script && !options.frames) {
        runtime.run();
        return 0;
    }
    std::optional<ScriptPlayer> player;
    if (script) player.emplace(std::move(*script), runtime);
    std::uint64_t limit = options.frames.value_or(0);
    std::string error;
    bool scripting = player.has_value();
    while (!runtime.quitRequested()) {
        if (StopSignals::received()) return 128 + StopSignals::received();
        if (scripting) {
            scripting = player->prepareFrame(error);
            if (!error.empty()) break;
        }
        if (!scripting && runtime.clock.frame >= limit) break;
        runtime.runFrame();
    }
    if (player && error.empty()) player->finish(error);
    if (!error.empty()) {
        std::cerr << "numberfall: " << error << '\n';
        return 2;
    }
    return 0;
}

}  // namespace nf
