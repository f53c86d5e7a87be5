// Whole files are read up to their kind's bound and no further: at the bound they come whole, one byte over
// (or a device without end) they are refused, and a pipe's bytes count as a file's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>

#include "engine/FileBytes.h"
#include "tests/TempFolder.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

TEST(FileBytes, AFileIsReadWholeUpToItsBoundAndRefusedBeyondIt) {
    test::TempFolder dir;
    constexpr std::size_t bound = 200 * 1024;  // more than one read's worth, and not a multiple of it
    struct Case {
        const char* label;
        fs::path file;
        bool made;         // written there first with `size` bytes
        std::size_t size;
        bool read;
        const char* why;
    };
    const Case cases[] = {
        {"empty", dir.path() / "empty", true, 0, true, ""},
        {"small", dir.path() / "small", true, 5, true, ""},
        {"exactly the bound", dir.path() / "at", true, bound, true, ""},
        {"one byte over", dir.path() / "over", true, bound + 1, false, "it is larger than 200 KiB"},
        {"a device without end", "/dev/zero", false, 0, false, "it is larger than 200 KiB"},
        {"missing", dir.path() / "missing", false, 0, false, "cannot open it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.made) std::ofstream(c.file, std::ios::binary) << std::string(c.size, 'x');
        std::string why;
        const auto bytes = readFileBytes(c.file, bound, why);
        ASSERT_EQ(bytes.has_value(), c.read) << why;
        if (c.read) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string(c.size, 'x'));
            // Fonts are kept as read for the whole run: the buffer holds the file once, never grown past it.
            EXPECT_LE(bytes->capacity(), c.size + 1);
        } else {
            EXPECT_EQ(why, c.why);
        }
    }
}

TEST(FileBytes, APipeIsReadToItsEndWithinTheBound) {
    test::TempFolder dir;
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sent(150 * 1024, 'p');
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << sent; });
    std::string why;
    const auto bytes = readFileBytes(fifo, 1024 * 1024, why);
    writer.join();
    ASSERT_TRUE(bytes) << why;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), sent);
}

TEST(FileBytes, BoundsAreSaidInTheirLargestWholeUnit) {
    EXPECT_EQ(sizeInWords(1024 * 1024), "1 MiB");
    EXPECT_EQ(sizeInWords(32 * 1024 * 1024), "32 MiB");
    EXPECT_EQ(sizeInWords(1536 * 1024), "1536 KiB");
    EXPECT_EQ(sizeInWords(1000), "1000 bytes");
}

}  // namespace
}  // namespace nf
