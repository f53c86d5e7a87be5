// The autoplay bot on the real scene "Gameplay": it starts games from the menu, plays them through the pointer
// as a finger would and keeps up; the `--autoplay` option and the `autoplay on|off` script line switch it.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "player/PlayerController.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

class Autoplay : public test::GameplayTest {
protected:
    // Looks the instance up at each call, so a test keeps no reference to the cannon of a scene
    // that was reloaded.
    PlayerController& cannon() { return *PlayerController::Instance; }
};

// A cannon left standing lets the first ball through after about 15 seconds of play.
TEST_F(Autoplay, StartsAGameFromTheMenuAndKeepsUpWithItThroughThePointer) {
    AutoplayBot::Set(world(), true);
    int heldFrames = 0, playingFrames = 0, movedWithoutFinger = 0;
    // Both start far outside the field, so the first playing frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    Vec2 last = cannon().transform().position();
    // Runs for at most 100 seconds of game time and ends early at Revive, the state entered when a
    // ball gets through.
    for (int f = 0; f < 100 * 60 && game().GetGameState() != GameState::Revive; ++f) {
        frames(1);
        const Vec2 at = cannon().transform().position();
        // Compares the cannon with the frame before, in the menu as well as in play. Any step
        // without a held pointer means the bot moved it directly.
        if (at != last && !runtime->input.pointerHeld()) ++movedWithoutFinger;
        last = at;
        if (game().GetGameState() != GameState::Playing) continue;
        ++playingFrames;
        heldFrames += runtime->input.pointerHeld();
        lowest = std::min(lowest, at.x);
        highest = std::max(highest, at.x);
    }
    // 2400 frames are 40 seconds, well beyond the 15 or so that an idle cannon lasts.
    EXPECT_GT(playingFrames, 40 * 60) << "seconds of play before the first ball got through: " << playingFrames / 60;
    EXPECT_GT(heldFrames, playingFrames * 9 / 10) << "a finger on the screen all through the game";
    EXPECT_EQ(movedWithoutFinger, 0) << "every move came from the finger";
    EXPECT_GT(highest - lowest, 4.0f) << "it follows the balls across the field";
    EXPECT_GT(score().Score, 100);
}

TEST_F(Autoplay, RestartsAfterAGameOver) {
    AutoplayBot::Set(world(), true);
    frames(120);
    ASSERT_EQ(game().GetGameState(), GameState::Playing);
    // Takes the game to its end by direct calls, so the test need not wait for a lost ball. The
    // bot then has 300 frames, five seconds, to start again.
    game().Revive();
    game().GameOver();
    for (int f = 0; f < 300 && game().GetGameState() != GameState::Playing; ++f) frames(1);
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
    EXPECT_EQ(GameManager::isRestart(), true) << "a new game on a reloaded scene";
}

TEST_F(Autoplay, TheScriptLineTurnsItOnAndOffAndAnOffBotLiftsItsFinger) {
    std::string error;
    // The 120 frames between the two switches give the bot time to start a game from the menu.
    auto script = parseScript("autoplay on\nframes 120\nautoplay off\nframes 2\n", error);
    ASSERT_TRUE(script) << error;
    ScriptPlayer player(std::move(*script), *runtime);
    bool held = false;
    for (int f = 0; f < 120; ++f) {
        // Has to come before each runFrame, since it carries out the script lines that are due and
        // may change the input of that frame.
        ASSERT_TRUE(player.prepareFrame(error)) << error;
        runtime->runFrame();
        held = held || runtime->input.pointerHeld();
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
    while (player.prepareFrame(error)) runtime->runFrame();
    // prepareFrame returns false both at the script's end and on a failure; only the error text
    // tells them apart.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FALSE(AutoplayBot::Instance->enabled());
    EXPECT_FALSE(runtime->input.pointerHeld());

    for (const char* bad : {"autoplay maybe\n", "autoplay\n"}) {
        // Cleared each time, so the message checked belongs to this script and not to the one
        // before.
        error.clear();
        EXPECT_FALSE(parseScript(bad, error)) << bad;
        EXPECT_NE(error.find("line 1: "), std::string::npos) << error;
    }
}

TEST(AutoplayCommandLine, TheOptionTurnsTheBotOnForTheWholeRun) {
    std::string error;
    auto c = parseCommandLine({"--headless", "--frames", "10", "--autoplay"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->autoplay);
    EXPECT_FALSE(parseCommandLine({"--headless", "--frames", "10"}, error)->autoplay);

    auto dir = test::freshFolder("autoplay-program");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(dir / "script.txt") << "frames 1200\ndump " << (dir / "state.json").string() << "\n";
    // Runs the real program with a fixed seed and a fresh save folder. Its output is thrown away,
    // so the exit status and the dumped state are the evidence.
    std::string command = std::string(NUMBERFALL_BINARY) + " --headless --seed 5 --autoplay --save-dir " + dir.string() +
                          " --script " + (dir / "script.txt").string() + " 2>/dev/null >/dev/null";
    int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited normally, so this is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    nlohmann::json state = nlohmann::json::parse(std::ifstream(dir / "state.json"));
    EXPECT_EQ(state["gameState"], "Playing");
    EXPECT_GT(state["score"].get<int>(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nf
