// Files kept whole for the run are mapped, not copied: a regular file within its bound comes whole and
// unchanged; what is empty, too large, missing or not a regular file is refused with why, without waiting.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <utility>

#include "engine/MappedFile.h"
#include "tests/TempFolder.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

TEST(MappedFile, ARegularFileWithinItsBoundIsMappedWholeAndAnythingElseIsRefused) {
    test::TempFolder dir;
    constexpr std::size_t bound = 100 * 1024;
    std::string bytes(bound, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
    std::ofstream(dir.path() / "at the bound", std::ios::binary) << bytes;
    std::ofstream(dir.path() / "over", std::ios::binary) << bytes << 'x';
    std::ofstream(dir.path() / "empty", std::ios::binary);
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* why;  // empty where the file is mapped
    };
    const Case cases[] = {
        {"at the bound", ""},
        {"over", "it is larger than 100 KiB"},
        {"empty", "it is empty"},
        {"pipe", "it is not a regular file"},
        {".", "it is not a regular file"},
        {"missing", "cannot open it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const std::optional<MappedFile> mapped = MappedFile::open(dir.path() / c.name, bound, why);
        ASSERT_EQ(mapped.has_value(), !*c.why) << why;
        if (mapped) EXPECT_EQ(std::string(mapped->data(), mapped->size()), bytes);
        else EXPECT_EQ(why, c.why);
    }
}

TEST(MappedFile, AMovedMappingKeepsTheBytesAndTheOldOneHoldsNone) {
    test::TempFolder dir;
    std::ofstream(dir.path() / "font", std::ios::binary) << "glyphs";
    std::string why;
    std::optional<MappedFile> first = MappedFile::open(dir.path() / "font", 1024, why);
    ASSERT_TRUE(first) << why;
    MappedFile moved = std::move(*first);
    EXPECT_EQ(std::string(moved.data(), moved.size()), "glyphs");
    EXPECT_EQ(first->data(), nullptr);
    EXPECT_EQ(first->size(), 0u);
    MappedFile other = std::move(*MappedFile::open(dir.path() / "font", 1024, why));
    other = std::move(moved);
    EXPECT_EQ(std::string(other.data(), other.size()), "glyphs");
}

}  // namespace
}  // namespace nf
