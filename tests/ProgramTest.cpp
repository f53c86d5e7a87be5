// Drives the real program through its command line, as players' scripts and CI do.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Script.h"
#include "engine/Store.h"
#include "tests/SmallFilesystem.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// What one run of the program left behind. `status` stays -1 unless the command exited normally.
struct ProgramRun {
    int status = -1;
    std::string err;
    std::string out;
};

// A file that is missing or cannot be opened reads as an empty string, so a check on its text
// fails without an exception.
std::string wholeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program through the shell and waits for it to end, so its dumps and its store can be
// read as soon as this returns. The shell splits `arguments`, which lets a test pass an empty
// value as ''. Both output files are written anew on each call, so `err` and `out` belong to this
// run alone; `dir` must exist already.
ProgramRun runProgram(const std::string& arguments, const std::filesystem::path& dir) {
    auto errFile = dir / "stderr.txt", outFile = dir / "stdout.txt";
    std::string command =
        std::string(NUMBERFALL_BINARY) + " " + arguments + " 2>" + errFile.string() + " >" + outFile.string();
    int raw = std::system(command.c_str());
    ProgramRun r;
    // The raw value packs exit code and signal together, so it has to be unpacked before it can be
    // compared with 0 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = wholeFile(errFile);
    r.out = wholeFile(outFile);
    return r;
}

// A newline at the very end adds no empty line: "a\nb\n" gives two entries, and an empty text
// gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The temporary stream is closed at the end of its statement, so the text is on disk before the
// path is returned and the program can be started on it at once.
std::filesystem::path writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file;
}

// Lists one level of the folder. The error code keeps a folder that does not exist from throwing:
// it counts as empty, which the /dev/full case below relies on.
std::set<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) found.insert(entry.path());
    return found;
}

TEST(CommandLine, ParsesEveryOptionAndRejectsTheRest) {
    std::string error;
    auto c = parseCommandLine({"--save-dir", "/tmp/x", "--seed", "9", "--headless", "--frames", "30", "--script", "s.txt",
                               "--dev", "--ads", "no-fill"},
                              error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->saveDir, "/tmp/x");
    EXPECT_EQ(c->seed, 9u);
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->frames, 30u);
    EXPECT_EQ(c->script, "s.txt");
    EXPECT_TRUE(c->dev);
    EXPECT_EQ(c->ads, ad::AdFill::NoFill);
    struct Bad {
        std::vector<std::string> args;
        const char* why;
    };
    // Each entry pairs arguments with a part of the message expected. A seed of -1 has to be
    // refused rather than wrapped into a huge unsigned number, and --headless alone has to ask for
    // a length, as nothing else would end the run.
    for (const Bad& bad : {Bad{{"--fly"}, "unknown"}, Bad{{"--seed"}, "needs a value"}, Bad{{"--frames", "ten"}, "whole number"},
                           Bad{{"--seed", "-1"}, "whole number"}, Bad{{"--headless"}, "--frames"},
                           Bad{{"--ads", "some"}, "fill, no-fill or offline"}, Bad{{"--ads"}, "needs a value"}}) {
        // Cleared each time, or the message of the entry before could satisfy the search.
        error.clear();
        EXPECT_FALSE(parseCommandLine(bad.args, error)) << bad.args[0];
        EXPECT_NE(error.find(bad.why), std::string::npos) << error;
    }
}

TEST(Script, ParsesTheCommandsAndNamesTheLineOfAMistake) {
    std::string error;
    auto s = parseScript(
        "# warm up\nframes 10\n\ntap 540 960\ndrag 0 0 100 200 4\ndump out.json\ntap 1080 1920\n"
        "drag 0 0 1 1 18446744073709551613\n",
        error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 6u);
    EXPECT_EQ(s->commands[0].count, 10u);
    EXPECT_EQ(s->commands[1].from, (Vec2{540, 960}));
    EXPECT_EQ(s->commands[2].to, (Vec2{100, 200}));
    EXPECT_EQ(s->commands[2].count, 4u);
    EXPECT_EQ(s->commands[3].file, "out.json");
    EXPECT_EQ(s->commands[3].line, 6);
    // The picture's far corner is inside it: 1080 and 1920 are accepted here, while 1080.5 and
    // 1921 are refused below.
    EXPECT_EQ(s->commands[4].from, (Vec2{1080, 1920}));
    // The longest drag accepted, two below the largest 64-bit value; one frame more is refused in
    // the table below.
    EXPECT_EQ(s->commands[5].count, UINT64_MAX - 2);

    struct Bad {
        const char* text;
        const char* message;
    };
    // The messages are searched for as parts, so some stop early. The entries for nan and infinity
    // matter because they do parse as numbers, and a nan compares false with both ends of a range.
    // 1e39 is beyond what a float holds, so it is reported as no number rather than as off the
    // picture.
    for (const Bad& bad : {Bad{"frames 1\njump 3\n", "line 2: unknown command 'jump'"},
                           Bad{"frames\n", "line 1: expected 'frames N'"},
                           Bad{"frames -4\n", "line 1: frames needs a whole number"},
                           Bad{"tap 1 y\n", "line 1: 'y' is not a number"},
                           Bad{"drag 0 0 1 1 0\n", "line 1: a drag lasts"},
                           Bad{"drag 0 0 1 1 18446744073709551614\n", "line 1: a drag lasts"},
                           Bad{"frames 2\ntap nan 5\n", "line 2: 'nan' is off the 1080 x 1920 picture"},
                           Bad{"tap 5 inf\n", "line 1: 'inf' is off the 1080 x 1920 picture"},
                           Bad{"tap -infinity 5\n", "line 1: '-infinity' is off"},
                           Bad{"tap 1080.5 0\n", "line 1: '1080.5' is off"},
                           Bad{"tap 0 1921\n", "line 1: '1921' is off"},
                           Bad{"drag 0 0 -1 5 3\n", "line 1: '-1' is off"},
                           Bad{"drag 0 0 5 1e39 3\n", "line 1: '1e39' is not a number"},
                           Bad{"frames 1\n\ndump\n", "line 3: expected 'dump FILE'"},
                           Bad{"until Paused 10\n", "line 1: 'Paused' is not a game state"},
                           Bad{"until Revive soon\n", "line 1: until needs a whole number"},
                           Bad{"gamepad leftx nan\n", "line 1: a gamepad axis is -1 to 1, not 'nan'"},
                           Bad{"gamepad righty -nan\n", "line 1: a gamepad axis is -1 to 1, not '-nan'"},
                           Bad{"gamepad lefttrigger inf\n", "line 1: a gamepad axis is -1 to 1, not 'inf'"},
                           Bad{"gamepad rightx -infinity\n", "line 1: a gamepad axis is -1 to 1, not '-infinity'"},
                           Bad{"gamepad a nan\n", "line 1: a gamepad button is 0 or 1, not 'nan'"},
                           Bad{"autoclose soon\n", "line 1: autoclose is on or off, not 'soon'"},
                           Bad{"autoclose\n", "line 1: expected 'autoclose on|off'"}}) {
        error.clear();
        EXPECT_FALSE(parseScript(bad.text, error));
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

TEST(Script, AScriptOfMoreThanAHundredThousandLinesIsRefused) {
    std::string error;
    const std::string lines(maxScriptLines - 1, '\n');
    auto atTheBound = parseScript(lines + "frames 1\n", error);
    ASSERT_TRUE(atTheBound) << error;
    EXPECT_EQ(atTheBound->commands.size(), 1u);
    EXPECT_FALSE(parseScript(lines + "\nframes 1\n", error));
    EXPECT_EQ(error, "the script is longer than 100000 lines");
}

// Gives each test a folder of its own for scripts, dumps, captured output and the save, and
// removes it afterwards. Tests start the program with `runProgram` and judge it by its exit status
// and by the files it leaves in that folder.
class Program : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests that run side by side do not write into
    // each other's saves.
    void SetUp() override { dir = test::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The option together with its value, ready to be joined into a command line. The folder
    // itself is not made here: the program makes it at its first start.
    std::string saveDir() const { return "--save-dir " + (dir / "save").string(); }
    void playTenRevives(const std::string& ads, const char* ending);
    std::filesystem::path dir;
};

TEST_F(Program, AHeadlessScriptDumpsTheStateAndLogsToTheSaveFolder) {
    // The script is given the dump's full path, so where the program runs from does not matter.
    auto dump = dir / "state.json";
    auto script = writeFile(dir / "s.txt", "frames 30\ntap 100 100\ndump " + dump.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    // Thirty frames are asked for by name; the other two go by while the script carries out the
    // tap.
    EXPECT_EQ(state["frame"], 32);
    // Headless time follows the frame count at 60 frames a second, not the wall clock: 32 frames
    // are about 0.533 seconds.
    EXPECT_NEAR(state["time"].get<double>(), 32.0 / 60.0, 1e-6);
    EXPECT_EQ(state["scene"], "Gameplay");
    EXPECT_EQ(state["gameState"], "Prepare") << "enumerations appear by name";
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["bestScore"], 0);
    EXPECT_EQ(state["activeBalls"], 0);
    EXPECT_FLOAT_EQ(state["fallingSpeed"].get<float>(), 1.5f);
    EXPECT_TRUE(std::filesystem::exists(dir / "save" / "dev.log"));
}

TEST_F(Program, AnAutoplayedGameFromTheMenuReachesTheReviveOfferWithItsProgressStored) {
    auto dump = dir / "revive.json";
    // Three draws put three pieces on the board before play starts. The bot then plays until the
    // offer appears, with a bound of 36000 frames, ten minutes of game time; passing the bound
    // would end the run with an error status.
    auto script = writeFile(dir / "s.txt", "press getWeaponBtn\npress getWeaponBtn\npress getWeaponBtn\nframes 2\n"
                                           "press playBtn\nautoplay on\nuntil Revive 36000\ndump " + dump.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["gameState"], "Revive");
    EXPECT_EQ(state["playerState"], "Die");
    EXPECT_GT(state["score"].get<int>(), 0);
    int full = 0;
    // Comparing a JSON value with text gives a bool, which adds 0 or 1 to the count.
    for (const auto& cell : state["board"]) full += cell["state"] == "Full";
    EXPECT_EQ(full, 3);
    // Opened after the program has ended, so what is read is what the game stored, not what it
    // held in memory.
    Store stored(dir / "save");
    EXPECT_EQ(stored.getInt("BESTSCORE"), state["bestScore"].get<int>());
    EXPECT_EQ(stored.getInt("TIDEWELL_COINS"), state["coins"].get<int>());
}

// Revive pressed at the offer: a watched video continues the game where it was; no video, or a skipped one,
// ends it.
TEST_F(Program, AReviveByVideoContinuesTheGameOrEndsIt) {
    struct Case {
        const char* name;
        std::string ads;
        std::string duringVideo;
        const char* ending;
    };
    // 400 frames, over six seconds, are enough for the video to end and close by itself. The
    // skipped case presses the skip button after 210 frames, while the video is still on, and
    // gives the game 60 more to react.
    const Case cases[] = {
        {"a video to watch", "", "frames 400\n", "Playing"},
        {"no fill", "--ads no-fill", "frames 400\n", "GameOver"},
        {"offline", "--ads offline", "frames 400\n", "GameOver"},
        {"skipped", "", "frames 210\npress adSkipBtn\nframes 60\n", "GameOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = dir / "before.json", after = dir / "after.json";
        // The bot is switched off at the offer: left on, it would restart after a game over, and
        // the final dump would not show the ending.
        auto script = writeFile(dir / "s.txt", "press getWeaponBtn\npress getWeaponBtn\npress getWeaponBtn\n"
                                               "press playBtn\nautoplay on\nuntil Revive 36000\nautoplay off\ndump " +
                                                   before.string() + "\npress reviveBtn\n" + c.duringVideo + "dump " +
                                                   after.string() + "\n");
        // Each case starts from an empty save, so the same seed leads to the same game and only
        // the advertising differs.
        std::filesystem::remove_all(dir / "save");
        ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 " + c.ads + " --script " + script.string(), dir);
        ASSERT_EQ(r.status, 0) << r.err;
        auto offer = nlohmann::json::parse(std::ifstream(before));
        auto end = nlohmann::json::parse(std::ifstream(after));
        EXPECT_EQ(offer["gameState"], "Revive");
        EXPECT_EQ(end["gameState"], c.ending);
        // One request is made even when it cannot be filled.
        EXPECT_EQ(end["ads"]["loads"], 1);
        EXPECT_EQ(end["ads"]["rewardAd"], "none");
        // Offline is the one setting in which the advertising service does not start; having no
        // video to give still counts as started.
        EXPECT_EQ(end["ads"]["sdkStarted"], c.ads != "--ads offline");
        if (std::string(c.ending) == "Playing") {
            // Not an exact match, because the game has gone on scoring in the frames after the
            // video closed.
            EXPECT_GE(end["score"].get<int>(), offer["score"].get<int>());
            EXPECT_EQ(end["fallingSpeed"], offer["fallingSpeed"]) << "the speed reached stays";
        }
    }
}

// With the card waiting for Close, as in a window: the keys and gamepad buttons of a keyboard-only player close a
// watched revive video, and the game goes on; Esc and B skip one, and it ends.
TEST_F(Program, KeysAndGamepadButtonsOnTheVideoCardCloseItAndTheReviveContinuesOrSkipIt) {
    struct Case {
        const char* name;
        const char* wait;
        const char* press;
        const char* ending;
    };
    // The first two wait 400 frames, past the video's end, so the press closes a watched one. The
    // last two press after 240 frames, while it can still be skipped. A gamepad button needs a
    // line to press it and a line to let it go.
    const Case cases[] = {
        {"Enter", "frames 400\n", "key Return\n", "Playing"},
        {"A", "frames 400\n", "gamepad a 1\ngamepad a 0\n", "Playing"},
        {"Esc", "frames 240\n", "key Escape\n", "GameOver"},
        {"B", "frames 240\n", "gamepad b 1\ngamepad b 0\n", "GameOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = dir / "card.json", after = dir / "after.json";
        // `autoclose off` keeps the card up until the player acts, and it must come before Revive
        // is pressed. The dump taken before the key or button proves that the card was there to
        // receive it.
        auto script = writeFile(dir / "s.txt", std::string("press getWeaponBtn\npress getWeaponBtn\npress getWeaponBtn\n"
                                                           "press playBtn\nautoplay on\nuntil Revive 36000\nautoplay off\n"
                                                           "autoclose off\npress reviveBtn\n") +
                                                   c.wait + "dump " + card.string() + "\n" + c.press + "frames 3\ndump " +
                                                   after.string() + "\n");
        std::filesystem::remove_all(dir / "save");
        ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 --script " + script.string(), dir);
        ASSERT_EQ(r.status, 0) << r.err;
        auto waiting = nlohmann::json::parse(std::ifstream(card));
        auto end = nlohmann::json::parse(std::ifstream(after));
        EXPECT_EQ(waiting["gameState"], "Revive");
        EXPECT_EQ(waiting["ads"]["rewardAd"], "showing") << "the card waits for the player";
        EXPECT_EQ(waiting["paused"], true) << "and holds game time meanwhile";
        EXPECT_EQ(end["gameState"], c.ending);
        EXPECT_EQ(end["ads"]["rewardAd"], "none");
        EXPECT_EQ(end["paused"], false);
        // Esc and B also belong to pausing, so this makes sure that the press which skipped the
        // video did not open the pause panel as well.
        EXPECT_EQ(end["panels"].dump().find("pauseUI"), std::string::npos);
    }
}

// Ten times the bot loses and Revive is pressed: each offer ends within the watchdog's thirty seconds, in a
// continued game with videos to watch and in a game over (then a restart by the bot) with none. The two are
// separate tests so that they run side by side: each plays tens of thousands of frames.
void Program::playTenRevives(const std::string& ads, const char* ending) {
    std::string text = "press getWeaponBtn\npress getWeaponBtn\npress getWeaponBtn\npress playBtn\nautoplay on\n";
    // 1860 frames are 31 seconds, one more than the watchdog allows, so an offer that hangs fails
    // the script at that round. The bot stays on throughout: in the rounds that end in a game over
    // it has to start the next game, or the following wait for Revive would run out.
    for (int i = 0; i < 10; ++i)
        text += std::string("until Revive 72000\npress reviveBtn\nuntil ") + ending + " 1860\n";
    auto dump = dir / "ten.json";
    auto script = writeFile(dir / "s.txt", text + "dump " + dump.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --seed 5 " + ads + " --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Ten offers and ten requests: no round was skipped, and none asked for a second video.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(dump))["ads"]["loads"], 10);
}

TEST_F(Program, TenRevivesInARowWithVideosEachContinueTheGame) { playTenRevives("", "Playing"); }

TEST_F(Program, TenRevivesInARowWithoutVideosEachEndTheGame) { playTenRevives("--ads no-fill", "GameOver"); }

TEST_F(Program, ACorruptSaveIsMovedAsideAndTheGameStartsFromDefaults) {
    // The folder has to be made by hand, as the damaged file must lie in it before the program's
    // first start.
    std::filesystem::create_directories(dir / "save");
    writeFile(dir / "save" / "prefs.db", "this is not a database, it is a shopping list");
    auto dump = dir / "state.json";
    auto script = writeFile(dir / "s.txt", "frames 5\ndump " + dump.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Counts by the start of the name, since the rest of it differs from run to run. Exactly one
    // is wanted: the damaged file is kept, and it is moved once.
    int movedAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "save"))
        movedAside += entry.path().filename().string().starts_with("prefs.db.corrupt-");
    EXPECT_EQ(movedAside, 1);
    std::ifstream in(dump);
    // The game went on with a new store after the move, and a new store has no best score.
    EXPECT_EQ(nlohmann::json::parse(in)["bestScore"], 0);
}

TEST_F(Program, AnUntilThatIsNeverMetIsAScriptError) {
    auto script = writeFile(dir / "s.txt", "frames 1\nuntil Playing 30\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --script " + script.string(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2: the game did not reach Playing within 30 frames"), std::string::npos) << r.err;
}

TEST_F(Program, BadInputExitsWithStatusTwo) {
    struct Case {
        std::string arguments;
        const char* message;
    };
    auto bad = writeFile(dir / "bad.txt", "frames 2\nfly away\n");
    // Only a comment, but one byte more than a script may hold.
    auto oversized = writeFile(dir / "oversized.txt", "#" + std::string(maxScriptBytes, ' '));
    auto unwritable = writeFile(dir / "unwritable.txt", "frames 1\ndump " + (dir / "no" / "such" / "x.json").string() + "\n");
    // /dev/zero has no end, so the size limit must stop the reading itself; its reported size
    // would tell nothing. The entry with an empty --save-dir is followed by a valid one, which
    // must not make up for it. The prefs entry gives a number too large for a 32-bit int; its
    // empty message matches any output, so only its status is tested.
    for (const Case& c : {Case{"--wings", "usage: numberfall"}, Case{"--headless --script " + bad.string(), "line 2:"},
                          Case{"--headless --script " + (dir / "missing.txt").string(), "cannot read the script"},
                          Case{"--headless --script " + unwritable.string(), "line 2: cannot write"},
                          Case{"--headless --script " + dir.string(), "it is a directory"},
                          Case{"--headless --script /dev/zero", "cannot read the script /dev/zero: it is larger than 1 MiB"},
                          Case{"--headless --script " + oversized.string(), "it is larger than 1 MiB"},
                          Case{"--headless --frames 1 --save-dir ''", "--save-dir needs a directory"},
                          Case{"--headless --script ''", "--script needs a file"},
                          Case{"prefs " + saveDir() + " set-int K 99999999999", ""}}) {
        // The prefs entry already carries its save folder in the place that command expects it, so
        // the option is not added a second time.
        ProgramRun r = runProgram(c.arguments + " " + (c.arguments.starts_with("prefs") ? "" : saveDir()), dir);
        EXPECT_EQ(r.status, 2) << c.arguments << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(Program, FilesAScriptWritesAppearWholeAndNeverReplaceWhatIsNotAFile) {
    namespace fs = std::filesystem;
    // One target for a script's output. `prepare` makes the target and returns the line that
    // writes to it, the program runs, then `check` looks at what became of the target.
    struct Case {
        const char* label;
        // Makes what the line will write to; returns the script line.
        std::function<std::string(const fs::path& at)> prepare;
        int status;
        const char* message;
        // Given the same folder as `prepare`, after the program has ended.
        std::function<void(const fs::path& at)> check;
        bool needsRoot = false;  // mknod makes devices only for root
    };
    // Opening a FIFO for writing waits for a reader, and none comes here: a program that opened it
    // before looking at its type would hang.
    const auto fifoAt = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0) << std::strerror(errno);
    };
    // Looks at the entry itself without following links, so a target replaced by a regular file is
    // noticed. The type and name are captured by value because the returned function outlives this
    // call.
    const auto stillA = [](fs::file_type type, const char* name) {
        return [type, name](const fs::path& at) { EXPECT_EQ(fs::symlink_status(at / name).type(), type); };
    };
    const Case cases[] = {
        {"screenshot onto a FIFO",
         [fifoAt](const fs::path& at) {
             fifoAt(at / "shot.png");
             return "screenshot " + (at / "shot.png").string();
         },
         2, "it is not a regular file", stillA(fs::file_type::fifo, "shot.png")},
        {"dump onto a FIFO",
         [fifoAt](const fs::path& at) {
             fifoAt(at / "state.json");
             return "dump " + (at / "state.json").string();
         },
         2, "it is not a regular file", stillA(fs::file_type::fifo, "state.json")},
        {"screenshot onto a character device",
         [](const fs::path& at) {
             fs::create_directories(at);
             // The same device as /dev/null, made where nothing else can depend on it.
             EXPECT_EQ(::mknod((at / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
             return "screenshot " + (at / "null").string();
         },
         2, "it is not a regular file", stillA(fs::file_type::character, "null"), true},
        {"dump onto a directory",
         [](const fs::path& at) {
             // The folder inside makes the target a directory that is not empty, and finding it
             // again afterwards shows that the contents were left alone as well.
             fs::create_directories(at / "state.json" / "inside");
             return "dump " + (at / "state.json").string();
         },
         2, "line 2: cannot write", [](const fs::path& at) { EXPECT_TRUE(fs::is_directory(at / "state.json" / "inside")); }},
        {"screenshot onto an empty directory",
         [](const fs::path& at) {
             // Tried apart from the case above because an empty directory could be removed without
             // an error, and its loss would be easy to miss.
             fs::create_directories(at / "shot.png");
             return "screenshot " + (at / "shot.png").string();
         },
         2, "it is a directory", [](const fs::path& at) { EXPECT_TRUE(fs::is_directory(at / "shot.png")); }},
        {"dump onto a device", [](const fs::path&) { return std::string("dump /dev/full"); }, 2,
         "it is not a regular file", [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
        {"dump onto a symbolic link",
         [](const fs::path& at) {
             fs::create_directories(at);
             writeFile(at / "elsewhere.txt", "keep me");
             // The link's name is what gets replaced: state.json becomes a regular file, and the
             // file it pointed to keeps its text. Writing through the link would have overwritten
             // "keep me".
             fs::create_symlink(at / "elsewhere.txt", at / "state.json");
             return "dump " + (at / "state.json").string();
         },
         0, "",
         [](const fs::path& at) {
             // The status is taken without following the link; otherwise the old link would pass
             // for a regular file too.
             EXPECT_EQ(fs::symlink_status(at / "state.json").type(), fs::file_type::regular);
             std::ifstream dumped(at / "state.json"), other(at / "elsewhere.txt");
             EXPECT_EQ(nlohmann::json::parse(dumped)["scene"], "Gameplay");
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "keep me");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needsRoot && ::geteuid() != 0) {
            // Printed rather than skipped through the test framework, which would leave the whole
            // test and drop the cases that follow.
            std::cout << "[ SKIPPED ] " << c.label << ": only root can make a device\n";
            continue;
        }
        const fs::path at = dir / "out";
        // Each case starts without the folder, so the listing below holds just what its own
        // `prepare` made.
        fs::remove_all(at);
        // `prepare` runs here, and it has to come before the folder is listed: the target it makes
        // belongs to the state before the run.
        auto script = writeFile(dir / "s.txt", "frames 2\n" + c.prepare(at) + "\n");
        std::set<fs::path> before = filesIn(at);
        // state.json is put into both sets, so whether the dump made it plays no part in the
        // comparison. Any other new name, such as a temporary file, makes the sets differ.
        before.insert(at / "state.json");
        ProgramRun r = runProgram("--headless " + saveDir() + " --script " + script.string(), dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        c.check(at);
        std::set<fs::path> after = filesIn(at);
        after.insert(at / "state.json");
        EXPECT_EQ(after, before) << "nothing left behind";
    }

    test::SmallFilesystem disk(dir / "disk");
    // This case stands last because skipping leaves the test: by now all the cases above have been
    // run and judged.
    if (!disk.mounted()) GTEST_SKIP() << "the full-disk case needs its own filesystem: " << disk.why();
    // With no room left, the dump fails while its bytes are being written rather than when the
    // file is opened.
    disk.fill();
    auto script = writeFile(dir / "s.txt", "frames 2\ndump " + (dir / "disk" / "state.json").string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --script " + script.string(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2: cannot write"), std::string::npos) << r.err;
    // Just the filler remains: neither half a dump nor a temporary file may stay on the full disk.
    EXPECT_EQ(filesIn(dir / "disk"), (std::set<fs::path>{dir / "disk" / "filler"}));
}

TEST_F(Program, AHeadlessRunStopsCleanlyOnSigtermAndSigint) {
    namespace fs = std::filesystem;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // A folder for each signal, or files from the first run could be taken for signs that the
        // second had started.
        const fs::path save = dir / ("save" + std::to_string(signal));
        // Started by fork and exec rather than through the shell, so that `child` is the game's
        // own process and the signal reaches it directly.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            // So many frames that the run cannot end by itself while the test waits; only the
            // signal should stop it.
            execl(NUMBERFALL_BINARY, NUMBERFALL_BINARY, "--headless", "--frames", "100000000", "--save-dir",
                  save.c_str(), static_cast<char*>(nullptr));
            // Reached only if the program could not be started. `_exit` leaves without running the
            // test process's own exit handlers in this copy of it.
            _exit(127);
        }
        // The store's log beside the file shows the game is up and has the file open.
        for (int i = 0; i < 3000 && !fs::exists(save / "prefs.db-wal"); ++i) usleep(10'000);
        // The wait above lasts at most 3000 rounds of 10 ms, half a minute. Without this check the
        // signal would go to a process that is not ready for it.
        ASSERT_TRUE(fs::exists(save / "prefs.db-wal")) << "the game did not start";
        // A little more time after the store has opened, so that the signal arrives while frames
        // are being run.
        usleep(100'000);
        kill(child, signal);
        int status = 0;
        pid_t ended = 0;
        // Asks without blocking, again for up to 30 seconds; 0 means the child is still running. A
        // plain wait would hang the test if the signal were ignored.
        for (int i = 0; i < 3000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++i) usleep(10'000);
        if (ended == 0) {
            // The child is killed and waited for before the failure is reported, so no process
            // goes on running after the test.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the game went on after the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "it died of the signal instead of stopping";
        // The usual shell convention, here returned by a normal exit: 143 for SIGTERM (15) and 130
        // for SIGINT (2).
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_FALSE(fs::exists(save / "prefs.db-wal")) << "the store was closed, its log folded into the file";
        EXPECT_TRUE(Store(save).written());
    }
}

TEST_F(Program, ADailyRewardCutShortByQuittingIsInTheBalanceAtTheNextStart) {
    auto first = dir / "first.json", second = dir / "second.json", later = dir / "later.json";
    // The first script ends 60 frames after the reward is taken, while its coins are still being
    // counted into the balance. The share pressed on the way is checked in the log further down.
    auto collect = writeFile(dir / "collect.txt", "press getWeaponBtn\nframes 1\npress playBtn\nuntil Revive 36000\n"
                                                  "press skipBtn\nframes 31\npress shareBtn\npress dailyRewardBtn\nframes 60\ndump " +
                                                      first.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 --script " + collect.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in1(first);
    auto counting = nlohmann::json::parse(in1);
    // The part of the reward that `coins` does not contain yet. Were it 0, the count would have
    // finished and the test would prove nothing about quitting.
    const int pending = counting["rewardCoinsPending"];
    EXPECT_GT(pending, 0) << "still counting when the script ends";
    EXPECT_EQ(counting["dailyRewardReady"], false);

    std::ifstream log(dir / "save" / "dev.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_NE(logged.str().find("shared: Can you beat my score!!!  https://"), std::string::npos);

    // The second run uses the same save folder, which is what makes it a next start. It dumps once
    // after a single frame and again 120 frames later.
    auto look = writeFile(dir / "look.txt", "frames 1\ndump " + second.string() + "\nframes 120\npress soundOnBtn\ndump " +
                                                later.string() + "\n");
    r = runProgram("--headless " + saveDir() + " --seed 3 --script " + look.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in2(second), in3(later);
    auto next = nlohmann::json::parse(in2), after = nlohmann::json::parse(in3);
    // With 100 coins shown and 40 pending at the end of the first run, the second has to start
    // with 140.
    EXPECT_EQ(next["coins"], counting["coins"].get<int>() + pending);
    EXPECT_EQ(next["rewardCoinsPending"], 0);
    EXPECT_EQ(next["dailyRewardReady"], false);
    // Six hours minus the time since the reward was taken: the prefix fits 5:59:50 to 5:59:59, so
    // up to ten seconds may have passed between the two.
    const std::string text = next["dailyRewardText"];
    EXPECT_TRUE(text.starts_with("5:59:5")) << text;
    // The 120 frames in between add nothing: the pending coins were paid once, not counted in
    // again after the start.
    EXPECT_EQ(after["coins"], next["coins"]);
    EXPECT_EQ(next["muted"], false);
    EXPECT_EQ(after["muted"], true) << "the sound toggle is pressed by name, the settings panel closed or not";
    // Read from the store after the program has ended, so the setting was saved and not just
    // shown.
    EXPECT_EQ(Store(dir / "save").getInt("MutePreference"), 1);
}

// The terminal of a player's run stays quiet through draws, an ad request and its video, a merge and a failed
// one, a game and a share, while dev.log keeps each of those lines word for word; --dev puts every line of the
// log on the terminal too, and a warning reaches it either way.
TEST_F(Program, TheTerminalGetsOnlyWarningsUnlessDevWhileDevLogKeepsEveryLine) {
    auto dump = dir / "state.json";
    // Seed 1 draws two equal pieces into cells 6 and 10 (merged) and unequal ones into cells 0 and 4.
    std::string text;
    for (int i = 0; i < 6; ++i) text += "press getWeaponBtn\n";
    // The sixth draw's video holds the board while it plays: the drags wait until it has closed by itself.
    text += "frames 330\ndrag 649 1054 649 1275 20\nframes 2\ndrag 207 833 207 1054 20\nframes 2\npress playBtn\n"
            "autoplay on\nuntil Revive 36000\nautoplay off\npress skipBtn\nframes 40\npress shareBtn\nframes 2\ndump " +
            dump.string() + "\n";
    auto script = writeFile(dir / "s.txt", text);
    // These are compared as whole lines, so an added prefix or a changed word would fail.
    const std::vector<std::string> expected = {
        "call ads.", "merged success.", "merge fail.", "sdk init: success true, started", "sdk ready: true",
        "OnRewardArrived: verified true, 10 钻石 (on main thread true)", "RouGuTou",
        "shared: Can you beat my score!!!  https://play.google.com/store/apps/details?id=com.numberfall.game"};
    // The form of the line logged for a weapon, two numbers with an arrow, as in "0->4". The whole
    // line has to match, so longer lines that contain an arrow are not counted.
    const std::regex cellLine(R"(\d+->\d+)");
    for (const bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev" : "a player's run");
        // A save folder for each run: both then play the same game from the same start, and each
        // dev.log holds the lines of one run.
        const auto save = dir / (dev ? "dev" : "quiet");
        ProgramRun r = runProgram("--headless --seed 1 --save-dir " + save.string() + (dev ? " --dev" : "") +
                                      " --script " + script.string(),
                                  dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> logged = linesOf(wholeFile(save / "dev.log"));
        for (const std::string& line : expected)
            EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
        int full = 0;
        const auto state = nlohmann::json::parse(std::ifstream(dump));
        for (const auto& cell : state["board"]) full += cell["state"] == "Full";
        // Six pieces were drawn, the merge turned two into one, and the failed merge left both of
        // its pieces: 6 - 1 = 5.
        EXPECT_EQ(full, 5);
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [&](const std::string& l) { return std::regex_match(l, cellLine); }),
                  full)
            << "one line per weapon the game fires";
        EXPECT_EQ(r.out, "");
        // Compared as lists, so the order counts too, and a line printed to the terminal but not
        // logged would be found.
        if (dev) EXPECT_EQ(linesOf(r.err), logged) << "every line, on the terminal as in the file";
        else EXPECT_EQ(r.err, "");
    }

    // A damaged store is the way to a warning here: the run goes on and exits with 0, but it has
    // something to tell the player without --dev.
    std::filesystem::create_directories(dir / "damaged");
    writeFile(dir / "damaged" / "prefs.db", "not a database");
    ProgramRun r = runProgram("--headless --frames 5 --save-dir " + (dir / "damaged").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> warnings;
    // Picks the warnings and errors out of the full log by the prefix they carry; the terminal
    // must show the same lines, prefix included.
    for (const std::string& line : linesOf(wholeFile(dir / "damaged" / "dev.log")))
        if (line.starts_with("warning: ") || line.starts_with("error: ")) warnings.push_back(line);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("was damaged"), std::string::npos) << warnings[0];
    EXPECT_EQ(linesOf(r.err), warnings) << "warnings still reach the terminal, and only they";
}

// The game-over panel tells the lost game's score, and "New best!" only for a game that went past the best
// score it started with: the first game beats a best of 0, the restarted one, lost at once, does not.
TEST_F(Program, TheGameOverPanelShowsTheScoreAndANewBestOnlyWhenTheBestWasBeaten) {
    auto first = dir / "first.json", second = dir / "second.json", playing = dir / "playing.json";
    // The bot is switched off before the first game's end and not switched on again, so nobody
    // plays the restarted game and it is soon lost. The frames after each skip let the panel come
    // up before the dump.
    auto script = writeFile(dir / "s.txt", "press getWeaponBtn\npress getWeaponBtn\npress playBtn\nautoplay on\n"
                                           "until Revive 36000\nautoplay off\npress skipBtn\nframes 40\ndump " +
                                               first.string() + "\npress restartBtn\nuntil Playing 60\ndump " +
                                               playing.string() + "\nuntil Revive 36000\npress skipBtn\nframes 40\ndump " +
                                               second.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // `a` is the lost first game and `b` the lost second one; `during` was taken between them,
    // while the second was being played.
    auto a = nlohmann::json::parse(std::ifstream(first)), b = nlohmann::json::parse(std::ifstream(second));
    auto during = nlohmann::json::parse(std::ifstream(playing));
    ASSERT_EQ(a["panels"], nlohmann::json::array({"gameOverUI"}));
    EXPECT_GT(a["score"].get<int>(), 0);
    // The panel holds its score as text, so the number is turned into text before the two are
    // compared.
    EXPECT_EQ(a["gameOverScore"], std::to_string(a["score"].get<int>()));
    // The save was new, so any score above 0 sets the best score.
    EXPECT_EQ(a["bestScore"], a["score"]);
    EXPECT_EQ(a["newBest"], true);
    EXPECT_EQ(during["gameOverScore"], "") << "only the panel shows it";
    EXPECT_EQ(during["newBest"], false);
    ASSERT_EQ(b["panels"], nlohmann::json::array({"gameOverUI"}));
    // This has to hold for the last check to mean anything: a second game with the higher score
    // would rightly show a new best.
    EXPECT_LT(b["score"].get<int>(), a["score"].get<int>());
    EXPECT_EQ(b["gameOverScore"], std::to_string(b["score"].get<int>()));
    // The best score is still the first game's, carried over the restart and not lowered by the
    // poorer game.
    EXPECT_EQ(b["bestScore"], a["score"]);
    EXPECT_EQ(b["newBest"], false);
}

// Menu on the game-over panel brings back the menu with an empty board, which the next game fires from:
// not the weapons of the game before.
TEST_F(Program, TheMenuButtonLeadsBackToTheBoardWhichTheNextGameFires) {
    auto over = dir / "over.json", menu = dir / "menu.json", drawn = dir / "drawn.json", next = dir / "next.json",
         back = dir / "back.json";
    // One run in four parts: a game with three weapons is lost, Menu is pressed, a single piece is
    // drawn and played, and after that game is lost too, Back on the upgrade screen starts
    // another. Each dump records a stage before the next press changes it.
    auto script = writeFile(dir / "s.txt",
                            "press getWeaponBtn\npress getWeaponBtn\npress getWeaponBtn\npress playBtn\nautoplay on\n"
                            "until Revive 36000\nautoplay off\npress skipBtn\nframes 40\ndump " + over.string() +
                                "\npress menuBtn\nframes 30\ndump " + menu.string() + "\npress getWeaponBtn\nframes 2\ndump " +
                                drawn.string() + "\npress playBtn\nframes 60\ndump " + next.string() +
                                "\nuntil Revive 36000\npress skipBtn\nframes 40\npress upgradeBtn\nframes 40\n"
                                "press backBtn\nframes 2\nuntil Playing 60\ndump " + back.string() + "\n");
    ProgramRun r = runProgram("--headless " + saveDir() + " --seed 3 --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto json = [](const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
    // Keeps whole cells rather than a count, so that a failed comparison prints which pieces were
    // there.
    auto fullCells = [](const nlohmann::json& state) {
        nlohmann::json cells = nlohmann::json::array();
        for (const auto& cell : state["board"])
            if (cell["state"] == "Full") cells.push_back(cell);
        return cells;
    };
    const auto lost = json(over), shown = json(menu), one = json(drawn), played = json(next), again = json(back);
    // The lost game really had three weapons, which makes the single one found later evidence that
    // nothing was carried over.
    EXPECT_EQ(lost["weapons"].size(), 3u);

    EXPECT_EQ(shown["scene"], "Gameplay");
    EXPECT_EQ(shown["gameState"], "Prepare") << "the menu, not a new game";
    EXPECT_EQ(shown["panels"], nlohmann::json::array());
    // All twelve cells are there again: the board has been rebuilt, not left out.
    EXPECT_EQ(shown["board"].size(), 12u);
    EXPECT_EQ(fullCells(shown), nlohmann::json::array()) << "the board comes empty with its scene";

    const auto pieces = fullCells(one);
    // Fatal, because the piece is taken from the first entry below.
    ASSERT_EQ(pieces.size(), 1u);
    const auto& piece = pieces[0]["item"];
    // Weapon names count from one and ids from zero: a piece with id 0 has a name ending in "_1".
    const std::string weapon = piece["itemName"].get<std::string>() + "_" + std::to_string(piece["id"].get<int>() + 1);
    EXPECT_EQ(played["gameState"], "Playing");
    EXPECT_EQ(played["weapons"], nlohmann::json::array({weapon})) << "the board's one piece, not the last game's three";
    // The weapon is not just listed: after 60 frames it has bullets in the air.
    EXPECT_GT(played["activeBullets"].get<int>(), 0);

    EXPECT_EQ(again["gameState"], "Playing") << "after a game over, Back on a shop screen still starts a game at once";
    // The game started from the shop fires the same single piece, since nothing was drawn or
    // merged since.
    EXPECT_EQ(again["weapons"], played["weapons"]);
}

// Share, Rate us and Community each answer with a short notice, which goes after a few seconds.
TEST_F(Program, ShareRateAndCommunityAnswerWithANotice) {
    auto rate = dir / "rate.json", community = dir / "community.json", gone = dir / "gone.json", shared = dir / "shared.json";
    // The second notice is asked for ten frames after the first, while that one would still be up.
    // After 240 more frames, four seconds, the text must be gone, and sharing is then tried from
    // the panel of a lost game.
    auto script = writeFile(dir / "s.txt", "frames 2\ndump " + gone.string() + "\npress settingBtn\nframes 30\n"
                                           "press rateAppBtn\nframes 10\ndump " + rate.string() +
                                               "\npress facebookBtn\nframes 10\ndump " + community.string() +
                                               "\nframes 240\ndump " + gone.string() +
                                               "\npress backBtn\npress getWeaponBtn\npress playBtn\nuntil Revive 36000\n"
                                               "press skipBtn\nframes 40\npress shareBtn\nframes 2\ndump " +
                                               shared.string() + "\n");
    // Kept as a path of its own because the share notice names the screenshot's place in this
    // folder.
    const auto save = dir / "save";
    ProgramRun r = runProgram("--headless --save-dir " + save.string() + " --seed 3 --script " + script.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto toast = [](const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file))["toast"]; };
    EXPECT_EQ(toast(rate), "Opening the store page");
    EXPECT_EQ(toast(community), "Community page coming soon") << "the newer notice replaces the older";
    EXPECT_EQ(toast(gone), "");
    // One notice with two lines: what went to the clipboard, then the full path of the picture.
    EXPECT_EQ(toast(shared), "Copied to the clipboard\nScreenshot saved as " + (save / "screenshot.png").string());
}

TEST_F(Program, PrefsCommandReachesTheSameStoreAsTheGame) {
    // Writes the value from outside, before the game has ever run on this save, so the command has
    // to make the store itself.
    ASSERT_EQ(runProgram("prefs " + saveDir() + " set-int BESTSCORE 120", dir).status, 0);
    // The game runs between writing and reading, so the value must also survive a start and a
    // normal end.
    ASSERT_EQ(runProgram("--headless --frames 2 " + saveDir(), dir).status, 0);
    auto out = dir / "out.txt";
    // The value has to arrive on standard output by itself: it is redirected to a file, and
    // anything printed before it would be read in its place.
    std::string command = std::string(NUMBERFALL_BINARY) + " prefs " + saveDir() + " get BESTSCORE >" + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string value;
    in >> value;
    EXPECT_EQ(value, "120");
}


// Start-up is timed from outside by bench/program: the stamp falls between the program's start and its end,
// once per run, and only when asked for.
TEST_F(Program, TheFirstFrameStampIsWrittenOnceWhenAskedFor) {
    // Wall-clock time in microseconds, because the stamp comes from another process and has to be
    // compared with times taken in this one.
    auto micros = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::string stamp = "first frame shown: ";
    // Set in the test's own environment, which the program inherits. It is removed straight after
    // the run, so that the second run below starts without it.
    ASSERT_EQ(::setenv("NUMBERFALL_FIRST_FRAME_STAMP", "1", 1), 0);
    const auto before = micros();
    ProgramRun asked = runProgram("--headless --frames 3 " + saveDir(), dir);
    const auto after = micros();
    ::unsetenv("NUMBERFALL_FIRST_FRAME_STAMP");
    ASSERT_EQ(asked.status, 0) << asked.err;
    const auto at = asked.err.find(stamp);
    ASSERT_NE(at, std::string::npos) << asked.err;
    // The search goes on from just past the first hit, so a stamp for the second or third frame
    // would be found.
    EXPECT_EQ(asked.err.find(stamp, at + 1), std::string::npos) << "one stamp, for the first frame only";
    // The number follows the label directly, and reading it stops at the first character that is
    // not a digit.
    const long long shown = std::stoll(asked.err.substr(at + stamp.size()));
    EXPECT_GT(shown, before);
    EXPECT_LT(shown, after);

    // The same command without the variable: it must succeed as before and print no stamp.
    ProgramRun unasked = runProgram("--headless --frames 3 " + saveDir(), dir);
    ASSERT_EQ(unasked.status, 0) << unasked.err;
    EXPECT_EQ(unasked.err.find(stamp), std::string::npos) << unasked.err;
}

}  // namespace
}  // namespace nf
