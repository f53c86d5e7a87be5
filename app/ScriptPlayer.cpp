#include "app/ScriptPlayer.h"

#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/StateDump.h"
#include "engine/Runtime.h"
#include "engine/ScreenCapture.h"
#include "engine/Screen.h"
#include "engine/WholeFile.h"
#include "gameplay/GameManager.h"
#include "platform/AdNetworkHost.h"

namespace nf {

namespace {
Vec2 pictureToScreen(Vec2 p) { return {p.x, Screen::height - p.y}; }

// Frames a command occupies: a tap presses in one frame and releases in the next; a drag presses, moves
// over N frames and releases in the frame after, so the last move is seen while the pointer is held;
// a screenshot is the picture of one frame, written when that frame ends; a press clicks its button in
// the canvas's pointer routing of its frame, before any game code runs; a key goes down in one frame and up in
// the next; a gamepad line sets the script's own pad from its frame on; a dump, an autoplay or an autoclose switch
// takes none.
std::uint64_t framesOf(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Frames: return c.count;
        case ScriptCommand::Kind::Tap: return 2;
        case ScriptCommand::Kind::Drag: return c.count + 2;
        case ScriptCommand::Kind::Screenshot: return 1;
        case ScriptCommand::Kind::Dump: return 0;
        case ScriptCommand::Kind::Press: return 1;
        case ScriptCommand::Kind::Autoplay: return 0;
        case ScriptCommand::Kind::Autoclose: return 0;
        case ScriptCommand::Kind::Until: return c.count;
        case ScriptCommand::Kind::Key: return 2;
        case ScriptCommand::Kind::Gamepad: return 1;
    }
    return 0;
}
}  // namespace

bool ScriptPlayer::runInstant(std::string& error) {
    while (next_ < script_.commands.size()) {
        const ScriptCommand& c = script_.commands[next_];
        if (c.kind == ScriptCommand::Kind::Until) {
            GameManager* game = GameManager::Instance.get();
            bool reached = game && c.button == gameStateName(game->GetGameState());
            if (!reached && progress_ < c.count) return true;
            if (!reached) {
                error = "line " + std::to_string(c.line) + ": the game did not reach " + c.button + " within " +
                        std::to_string(c.count) + " frames";
                return false;
            }
            ++next_;
            progress_ = 0;
            continue;
        }
        if (progress_ < framesOf(c)) return true;
        if (c.kind == ScriptCommand::Kind::Dump) {
            const nlohmann::json state = dumpState(runtime_);
            if (dumpEcho_) *dumpEcho_ << "dump " << c.file << ' ' << state.dump() << std::endl;
            if (const std::string why = writeWholeFile(c.file, state.dump(2) + '\n'); !why.empty()) {
                error = "line " + std::to_string(c.line) + ": cannot write " + c.file + ": " + why;
                return false;
            }
        }
        if (c.kind == ScriptCommand::Kind::Autoplay) AutoplayBot::Set(runtime_.world, c.autoplay);
        if (c.kind == ScriptCommand::Kind::Autoclose)
            if (ad::LocalAdNetwork* network = ad::AdNetworkHost::network()) network->setCloseWhenWatched(c.autoclose);
        if (c.kind == ScriptCommand::Kind::Screenshot && !std::filesystem::exists(c.file)) {
            error = "line " + std::to_string(c.line) + ": cannot write " + c.file;
            return false;
        }
        ++next_;
        progress_ = 0;
    }
    return true;
}

bool ScriptPlayer::prepareFrame(std::string& error) {
    if (!runInstant(error) || next_ >= script_.commands.size()) return false;
    const ScriptCommand& c = script_.commands[next_];
    if (c.kind == ScriptCommand::Kind::Screenshot) {
        // Only a regular file or a link is ever removed or replaced: a device, a FIFO or a socket stays.
        if (const std::string problem = wholeFileTargetProblem(c.file.c_str()); !problem.empty()) {
            error = "line " + std::to_string(c.line) + ": cannot write " + c.file + ": " + problem;
            return false;
        }
        // An old file of that name must not pass for this frame's picture.
        ::unlink(c.file.c_str());
        ScreenCapture::captureScreenshot(c.file);
    }
    if (c.kind == ScriptCommand::Kind::Press) {
        UiButton* button = runtime_.canvas.findButton(c.button);
        if (!button) {
            error = "line " + std::to_string(c.line) + ": no shown, usable button named " + c.button;
            return false;
        }
        runtime_.canvas.click(*button);
    }
    queueInput(c);
    ++progress_;
    return true;
}

bool ScriptPlayer::finish(std::string& error) { return runInstant(error); }

void ScriptPlayer::queueInput(const ScriptCommand& c) {
    using K = PointerEvent::Kind;
    Input& input = runtime_.input;
    std::uint64_t last = framesOf(c) - 1;
    if (c.kind == ScriptCommand::Kind::Key) runtime_.keyboard.inject(Key(c.code), progress_ == 0);
    if (c.kind == ScriptCommand::Kind::Gamepad) {
        if (c.axis)
            runtime_.gamepads.inject(PadAxis(c.code), c.value);
        else
            runtime_.gamepads.inject(PadButton(c.code), c.value > 0);
    }
    if (c.kind == ScriptCommand::Kind::Tap || c.kind == ScriptCommand::Kind::Drag) {
        if (progress_ == 0)
            input.inject({K::Press, pictureToScreen(c.from)});
        else if (progress_ == last)
            input.inject({K::Release, pictureToScreen(c.to)});
        else
            input.inject({K::Move, pictureToScreen(lerp(c.from, c.to, float(progress_) / float(c.count)))});
    }
}

}  // namespace nf
