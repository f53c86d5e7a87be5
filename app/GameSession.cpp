/*
 * Builds a session from the options, then plays it one frame per step() and turns its outcome into
 * an exit status. open() makes the runtime and keeps the script aside; enterFirstScene() loads the
 * scene and hands the script to a player. An error met while playing stays in error_, which ends
 * the stepping and is printed by finish().
 */
#include "app/GameSession.h"

#include <ostream>

#include "app/AutoplayBot.h"
#include "content/Scenes.h"
#include "engine/Log.h"
#include "engine/SaveFolder.h"
#include "platform/AdNetworkHost.h"

namespace nf {

std::unique_ptr<GameSession> GameSession::start(const CommandLine& options, std::string& error,
                                                std::ostream* dumpEcho) {
    auto session = open(options, error, dumpEcho);
    if (session) session->enterFirstScene();
    return session;
}

std::unique_ptr<GameSession> GameSession::open(const CommandLine& options, std::string& error, std::ostream* dumpEcho) {
    std::optional<Script> script;
    if (!options.script.empty()) {
        // Read first, so that a bad script returns before the log, the ad settings or the runtime
        // are touched.
        script = loadScript(options.script, error);
        if (!script) return nullptr;
    }

    // Before anything is logged: with --dev every line reaches the terminal, the runtime's first ones too.
    if (options.dev) Log::setDevelopmentBuild(true);
    RuntimeOptions ro;
    ro.saveFolder = SaveFolder::resolve(options.saveDir);
    Log::openFile(ro.saveFolder / "dev.log");
    ro.headless = options.headless;
    // Kept apart from the seed, as `--seed 0` would otherwise look like no seed.
    ro.seeded = options.seed.has_value();
    ro.seed = options.seed.value_or(0);
    ro.development = options.dev;

    ad::AdNetworkHost::nextSettings.fill = options.ads;
    std::unique_ptr<GameSession> session(new GameSession);
    session->runtime_ = std::make_unique<Runtime>(ro);
    Runtime& runtime = *session->runtime_;
    registerScenes(runtime.world);
    session->autoplay_ = options.autoplay;
    session->script_ = std::move(script);
    session->dumpEcho_ = dumpEcho;
    session->limit_ = options.frames;
    return session;
}

void GameSession::enterFirstScene() {
    runtime_->world.loadSceneNow(firstScene);
    if (autoplay_) AutoplayBot::Set(runtime_->world, true);
    // endless() looks at player_, so for a scripted session its answer holds only from here on.
    if (script_) player_.emplace(std::move(*script_), *runtime_, dumpEcho_);
    script_.reset();
    scripting_ = player_.has_value();
}

bool GameSession::step(bool paced) {
    if (runtime_->quitRequested() || !error_.empty()) return false;
    if (scripting_) {
        scripting_ = player_->prepareFrame(error_);
        if (!error_.empty()) return false;
    }
    // The limit waits for the script: with `--frames 100` and a script done at frame 40, plain
    // frames follow until the counter reaches 100. With no limit given, the zero ends the session
    // as soon as the script does.
    if (!scripting_ && !endless() && runtime_->clock.frame >= limit_.value_or(0)) return false;
    if (paced) runtime_->runPacedFrame();
    else runtime_->runFrame();
    return true;
}

int GameSession::finish(std::ostream& err) {
    if (player_ && error_.empty()) player_->finish(error_);
    if (error_.empty()) return 0;
    err << "numberfall: " << error_ << '\n';
    return 2;
}

}  // namespace nf
