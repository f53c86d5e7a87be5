// The program as a package: --help and --version, and `cmake --install` into a temporary prefix giving a
// program that runs from there on its installed assets, with desktop files that the desktops' tools accept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ShellRun.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

using Outcome = test::ShellRun;

// Runs a shell command with its output (both streams) caught.
Outcome run(const std::string& command, const std::filesystem::path& dir) {
    return test::runShell(command, dir / "out.txt");
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// for its text.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Package : public ::testing::Test {
protected:
    void SetUp() override { dir = test::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Outcome installInto(const std::filesystem::path& prefix) {
        // Appended piece by piece: GCC 12 at -O2 takes the chain of temporaries for an out-of-bounds copy.
        std::string command = NUMBERFALL_CMAKE;
        command += " --install ";
        command += NUMBERFALL_BUILD_FOLDER;
        command += " --prefix ";
        command += prefix.string();
        return run(command, dir);
    }
    // Runs the program at `program` from another folder, with nothing telling it where its assets are, and
    // expects it to take `assets` and to find every asset there.
    void expectItPlaysOn(const std::filesystem::path& program, const std::filesystem::path& assets) {
        const auto save = dir / "save";
        Outcome game = run("cd / && env -u NUMBERFALL_ASSETS " + program.string() + " --headless --frames 30 --save-dir " +
                               save.string(),
                           dir);
        EXPECT_EQ(game.status, 0) << game.out;
        const std::string log = readFile(save / "dev.log");
        EXPECT_NE(log.find("assets: " + assets.string() + "\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("warning:"), std::string::npos) << "every asset was found:\n" << log;
    }
    std::filesystem::path dir;
};

TEST_F(Package, HelpAndVersionPrintAndExitZeroWhateverElseIsOnTheLine) {
    const std::string program = NUMBERFALL_BINARY;
    Outcome help = run(program + " --headless --help", dir);
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: numberfall", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--save-dir DIR   where progress"), std::string::npos);
    EXPECT_NE(help.out.find("F11 full screen"), std::string::npos);
    Outcome version = run(program + " --version", dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "numberfall 1.0.0\n");
    // Options are matched as whole words: one letter too many is a usage error with status 2.
    EXPECT_EQ(run(program + " --versions", dir).status, 2);
}

TEST_F(Package, TheInstalledProgramRunsFromItsPrefixOnItsInstalledAssets) {
    const auto prefix = dir / "prefix";
    Outcome install = installInto(prefix);
    ASSERT_EQ(install.status, 0) << install.out;
    const std::string id = NUMBERFALL_APP_ID;
    const auto desktop = prefix / "share/applications" / (id + ".desktop");
    const auto metainfo = prefix / "share/metainfo" / (id + ".metainfo.xml");
    for (const auto& file : {prefix / "bin/numberfall", desktop, metainfo,
                             prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg"),
                             prefix / "share/numberfall/sprites/ball.svg", prefix / "share/numberfall/sounds/button.wav",
                             prefix / "share/numberfall/weapons", prefix / "share/man/man6/numberfall.6"})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(std::filesystem::exists(prefix / "share/numberfall/test")) << "test art is not part of the game";

    expectItPlaysOn(prefix / "bin/numberfall", prefix / "share/numberfall");

    Outcome entry = run("desktop-file-validate " + desktop.string(), dir);
    EXPECT_EQ(entry.status, 0) << entry.out << "(scripts/setup installs desktop-file-utils)";
    EXPECT_EQ(entry.out, "");
    Outcome appstream = run("appstream-util validate-relax --nonet " + metainfo.string(), dir);
    EXPECT_EQ(appstream.status, 0) << appstream.out << "(scripts/setup installs appstream-util)";
}

// Debian's games go to /usr/games with their data in /usr/share/games/<name>; the program finds it there too.
TEST_F(Package, TheProgramFindsItsAssetsInTheGamesLayout) {
    const auto prefix = dir / "prefix";
    Outcome install = installInto(prefix);
    ASSERT_EQ(install.status, 0) << install.out;
    std::filesystem::create_directories(prefix / "games");
    std::filesystem::create_directories(prefix / "share/games");
    std::filesystem::rename(prefix / "bin/numberfall", prefix / "games/numberfall");
    std::filesystem::rename(prefix / "share/numberfall", prefix / "share/games/numberfall");
    expectItPlaysOn(prefix / "games/numberfall", prefix / "share/games/numberfall");
}

// The manual page is written by hand; it must name every option and command that --help names, and the version.
TEST_F(Package, TheManualPageNamesEveryOptionOfTheHelpAndTheVersion) {
    const auto prefix = dir / "prefix";
    Outcome install = installInto(prefix);
    ASSERT_EQ(install.status, 0) << install.out;
    const std::string page = readFile(prefix / "share/man/man6/numberfall.6");
    ASSERT_FALSE(page.empty());
    const std::string program = NUMBERFALL_BINARY;
    Outcome version = run(program + " --version", dir);
    EXPECT_NE(page.find(".TH NUMBERFALL 6 "), std::string::npos);
    EXPECT_NE(page.find("\"" + version.out.substr(0, version.out.size() - 1) + "\""), std::string::npos)
        << "the page's header names " << version.out;

    // roff writes a hyphen that may not break as \-.
    auto roff = [](const std::string& word) {
        std::string out;
        for (char c : word) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    std::vector<std::string> words = {"prefs", "list", "get", "set-int", "set-string", "delete", "--help", "--version"};
    std::istringstream help(run(program + " --help", dir).out);
    for (std::string line; std::getline(help, line);)
        if (line.rfind("  --", 0) == 0) words.push_back(line.substr(2, line.find(' ', 2) - 2));
    EXPECT_GE(words.size(), 8u + 8u) << "the help lists eight options";
    for (const auto& word : words) EXPECT_NE(page.find(roff(word)), std::string::npos) << word << " is not in the page";
}

}  // namespace
}  // namespace nf
