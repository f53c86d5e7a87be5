// The prefs command as a player or a script uses it: verbs, listing format, exit codes, refusals.
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Store.h"
#include "tests/SmallFilesystem.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nf::Store;
using namespace std::string_literals;

using nf::test::SmallFilesystem;
using nf::test::TempFolder;

// The command runs inside the test process, with its arguments as a list and its two outputs
// caught in string streams. Most tests then open the store in the same folder anew, so they
// compare what reached the disk and not only what was printed. Exit code 0 means done, 1 an absent
// key or a store that failed, and 2 input that was refused. The fixture gives each test a fresh
// folder and points XDG_DATA_HOME into it, so a call without --save-dir stays there too.
struct Result {
    int code;
    std::string out, err;
};

class PrefsCommandTest : public ::testing::Test {
protected:
    // A forgotten --save-dir must land in the test folder, never in the real one.
    void SetUp() override {
        // The environment belongs to the whole process, so the old value is kept for TearDown. The
        // optional tells a variable that was not set from one set to an empty string.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
        // The folder is only named here, not created. The refusal test relies on that when it
        // checks that no xdg folder has appeared.
        setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    }
    // A variable that was not set before is removed again rather than left empty, so later tests
    // find the environment as it was.
    void TearDown() override {
        if (oldXdg_)
            setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Adds nothing to the arguments: without --save-dir the command falls back to the XDG folder.
    Result runRaw(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = nf::runPrefsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Takes the arguments by value because it changes them. The option and its folder go in front
    // of the verb.
    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--save-dir", dir.path().string()});
        return runRaw(args);
    }

    TempFolder dir;

private:
    std::optional<std::string> oldXdg_;
};

TEST_F(PrefsCommandTest, VerbsChangeListAndReadTheStore) {
    EXPECT_EQ(run({"set-int", "coins", "42"}).code, 0);
    EXPECT_EQ(run({"set-string", "name", "Ada Lovelace"}).code, 0);
    EXPECT_EQ(run({"set-int", "lowest", "-2147483648"}).code, 0);
    EXPECT_EQ(run({"set-string", "empty", ""}).code, 0);

    const Result list = run({"list"});
    EXPECT_EQ(list.code, 0);
    // Sorted by key, not by the order of the calls, with tabs between key, type and value. An
    // empty string still gets its tab, so each line has three fields.
    EXPECT_EQ(list.out, "coins\tint\t42\nempty\tstring\t\nlowest\tint\t-2147483648\nname\tstring\tAda Lovelace\n");
    EXPECT_EQ(list.err, "");

    const Result get = run({"get", "name"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "Ada Lovelace\n");
    EXPECT_EQ(run({"get", "coins"}).out, "42\n");

    // Writing a string over an integer key replaces both the value and its type.
    EXPECT_EQ(run({"set-string", "coins", "many"}).code, 0);
    EXPECT_EQ(run({"delete", "name"}).code, 0);
    EXPECT_EQ(Store(dir.path()).entries(),
              (Store::Entries{{"coins", "many"s}, {"empty", ""s}, {"lowest", INT32_MIN}}));
}

TEST_F(PrefsCommandTest, AnAbsentKeyIsReportedWithStatusOne) {
    // Reading and deleting treat an absent key alike: the message names the key and goes to the
    // error stream, so a script reading the output gets nothing.
    for (const char* verb : {"get", "delete"}) {
        SCOPED_TRACE(verb);
        const Result r = run({verb, "nobody"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("nobody"), std::string::npos);
    }
}

TEST_F(PrefsCommandTest, WithoutSaveDirTheXdgFolderIsUsed) {
    EXPECT_EQ(runRaw({"set-int", "coins", "7"}).code, 0);
    // The command adds its own numberfall folder below XDG_DATA_HOME, so opening the store there
    // proves the fallback path.
    EXPECT_EQ(Store(dir.path() / "xdg" / "numberfall").getInt("coins"), 7);
}

TEST_F(PrefsCommandTest, AStoreThatCannotBeReadOrWrittenFailsWithStatusOne) {
    // A plain file stands where the folder should be. The stream is a temporary, so the file is
    // written and closed by the end of this line.
    std::ofstream(dir.path() / "not a folder") << "x";
    const std::string notAFolder = (dir.path() / "not a folder").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"get", "coins"}, {"set-int", "coins", "1"}, {"delete", "coins"}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> full = {"--save-dir", notAFolder};
        full.insert(full.end(), args.begin(), args.end());
        const Result r = runRaw(full);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        // Even the changing verbs report a failed read, because the store is read before anything
        // is written.
        EXPECT_NE(r.err.find("could not read " + notAFolder + "/prefs.db"), std::string::npos) << r.err;
    }

    SmallFilesystem disk(dir.path() / "disk");
    // The checks above have already run by now. Where no filesystem can be mounted, only the rest
    // is left out, though the test is then reported as skipped.
    if (!disk.mounted()) GTEST_SKIP() << "the read-only half needs its own filesystem: " << disk.why();
    const std::string folder = (dir.path() / "disk").string();
    // The value has to be stored while the disk can still be written, so there is something to
    // read and to protect afterwards.
    ASSERT_EQ(runRaw({"--save-dir", folder, "set-int", "coins", "5"}).code, 0);
    ASSERT_TRUE(disk.setReadOnly(true));
    const Result list = runRaw({"--save-dir", folder, "list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "coins\tint\t5\n");
    EXPECT_EQ(runRaw({"--save-dir", folder, "get", "coins"}).out, "5\n");
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"set-int", "coins", "6"}, {"set-string", "name", "Ada"}, {"delete", "coins"}}) {
        SCOPED_TRACE(change[0]);
        std::vector<std::string> full = {"--save-dir", folder};
        full.insert(full.end(), change.begin(), change.end());
        const Result r = runRaw(full);
        EXPECT_EQ(r.code, 1);
        // Here the read succeeds and the write fails, so the message differs from the one for a
        // broken folder.
        EXPECT_NE(r.err.find("could not save"), std::string::npos) << r.err;
    }
    ASSERT_TRUE(disk.setReadOnly(false));
    // Opened anew, the store must hold what it had before the three refused changes: coins still
    // 5, and no name.
    EXPECT_EQ(Store(folder).entries(), (Store::Entries{{"coins", 5}}));
}

TEST_F(PrefsCommandTest, BadInputIsRefusedWithStatusTwoAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        // False leaves --save-dir out, for the cases about a missing command and about the option
        // without its folder.
        bool withSaveDir;
        const char* message;
    };
    // The numbers sit just outside the range, as in 2147483648, or have a form that a lenient
    // parser would accept, such as a leading space, a plus sign or trailing letters. The long key
    // is one character over the limit of 1024. The s suffix keeps a NUL inside its string, where a
    // plain literal would end. Messages show control characters as escapes, so a key with a line
    // break cannot split the message in two.
    const Case cases[] = {
        {{}, false, "usage:"},
        {{"--save-dir"}, false, "--save-dir needs a directory"},
        {{}, true, "usage:"},
        {{"frobnicate"}, true, "unknown command"},
        {{"List"}, true, "unknown command"},
        {{"list", "extra"}, true, "takes 0 arguments"},
        {{"get"}, true, "takes 1 argument"},
        {{"get", "k", "extra"}, true, "takes 1 argument"},
        {{"delete"}, true, "takes 1 argument"},
        {{"set-int", "k"}, true, "takes 2 arguments"},
        {{"set-string", "k"}, true, "takes 2 arguments"},
        {{"set-string", "k", "v", "w"}, true, "takes 2 arguments"},
        {{"set-int", "k", "12x"}, true, "not a 32-bit integer"},
        {{"set-int", "k", "2147483648"}, true, "not a 32-bit integer"},
        {{"set-int", "k", "-2147483649"}, true, "not a 32-bit integer"},
        {{"set-int", "k", ""}, true, "not a 32-bit integer"},
        {{"set-int", "k", " 5"}, true, "not a 32-bit integer"},
        {{"set-int", "k", "+5"}, true, "not a 32-bit integer"},
        {{"set-int", "k", "5.0"}, true, "not a 32-bit integer"},
        {{"set-int", "k", "0x10"}, true, "not a 32-bit integer"},
        {{"set-int", "k", "5\n"}, true, "prefs: \"5\\n\" is not a 32-bit integer\n"},
        {{"li\rst"}, true, "prefs: unknown command \"li\\rst\"\n"},
        {{"set-int", "", "5"}, true, "key is empty"},
        {{"set-string", std::string(1025, 'k'), "v"}, true, "longer than 1024"},
        {{"set-int", "a\0b"s, "5"}, true, "NUL"},
        {{"get", ""}, true, "key is empty"},
        {{"delete", "\0"s}, true, "NUL"},
        {{"set-int", "a\tb", "5"}, true, "bad key \"a\\tb\": it holds a control character"},
        {{"get", "line\nbreak"}, true, "bad key \"line\\nbreak\""},
        {{"delete", "bell\x07"}, true, "bad key \"bell\\x07\""},
        {{"set-string", "del\x7f", "v"}, true, "control character"},
    };
    // The entry k gives a refused set or delete something to damage. The store is a temporary and
    // is gone before the first command opens the same folder.
    Store(dir.path()).setInt("k", 7);
    for (const Case& c : cases) {
        std::string label;
        // Arguments are cut to 20 characters so that the key of 1025 does not fill the trace.
        for (const auto& a : c.args) label += "[" + a.substr(0, 20) + "]";
        SCOPED_TRACE(label);
        const Result r = c.withSaveDir ? run(c.args) : runRaw(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // A part of the message is enough, so the table can give a few words or the whole line
        // with its line break.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Store(dir.path()).entries(), (Store::Entries{{"k", 7}}));
        // Checked for each case: a refusal must not create the fallback folder, even when no
        // --save-dir was given.
        EXPECT_FALSE(fs::exists(dir.path() / "xdg"));
    }
}

}  // namespace
