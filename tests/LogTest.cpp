// The development log's file: never written through a link, never grows without bound, and text from
// outside cannot break or fake its lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nf::test::TempFolder;

// getline drops the newline, and a file that cannot be opened gives an empty list, so check for
// emptiness before using front or back.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { nf::Log::setQuiet(true); }
    // TearDown runs before the fixture's members are destroyed, so the log is closed by the time
    // dir goes.
    void TearDown() override { nf::Log::closeFile(); }
    TempFolder dir;
};

TEST_F(LogFileTest, ALinkInThePlaceOfTheLogIsNotFollowed) {
    const fs::path target = dir.path() / "precious.txt", log = dir.path() / "dev.log";
    std::ofstream(target) << "keep\n";
    fs::create_symlink(target, log);
    nf::Log::Capture capture;
    nf::Log::openFile(log);
    nf::Log::info("a line that must not land in the linked file");
    EXPECT_EQ(linesOf(target), std::vector<std::string>{"keep"});
    EXPECT_EQ(capture.count("cannot write the development log"), 1);
}

TEST_F(LogFileTest, PastItsCapTheLogMovesToDotOneAndAFreshFileGoesOn) {
    const fs::path log = dir.path() / "dev.log", older = dir.path() / "dev.log.1";
    std::ofstream(older) << "an older rotation, replaced\n";
    nf::Log::openFile(log);
    const std::string filler(1000, 'x');
    // A line holds more than 1000 bytes, so fileCap / 1000 of them already pass the cap and the 50
    // extra land in the fresh file.
    const int lines = int(nf::Log::fileCap / 1000) + 50;
    for (int i = 0; i < lines; ++i) nf::Log::info(std::to_string(i) + " " + filler);
    nf::Log::closeFile();

    const auto first = linesOf(older), second = linesOf(log);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.front(), "0 " + filler);
    EXPECT_EQ(first.size() + second.size(), std::size_t(lines)) << "no line lost at the turn";
    EXPECT_EQ(second.front(), std::to_string(first.size()) + " " + filler);
    EXPECT_EQ(second.back(), std::to_string(lines - 1) + " " + filler);
    // The line that passes the cap still goes into the old file, which overshoots by less than two
    // lines.
    EXPECT_GT(fs::file_size(older), std::uintmax_t(nf::Log::fileCap));
    EXPECT_LT(fs::file_size(older), std::uintmax_t(nf::Log::fileCap + 2000));
}

TEST(LogQuoted, OutsideTextIsQuotedWithItsControlCharactersEscaped) {
    struct Case {
        std::string text, quoted;
    };
    // The NUL case passes its length, 13, because a plain literal would end at the NUL. That
    // literal is split after \x07, as the d and e of "del" would be read as more hex digits.
    const Case cases[] = {
        {"coins", "\"coins\""},
        {"", "\"\""},
        {"tab\there", "\"tab\\there\""},
        {"two\nlines", "\"two\\nlines\""},
        {"error: fake\r", "\"error: fake\\r\""},
        {std::string("nul\0bell\x07" "del\x7f", 13), "\"nul\\x00bell\\x07del\\x7f\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"Zürich ✓", "\"Zürich ✓\""},
    };
    for (const Case& c : cases) EXPECT_EQ(nf::Log::quoted(c.text), c.quoted) << c.quoted;
}

}  // namespace
