// The PNG writer: its files decode to exactly the pixels given, whatever the size and row padding, it stops
// when its sink refuses bytes, and once warm it asks the heap for nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/PngWriter.h"

namespace nf {
namespace {

// XRGB pixels of varied colours (every channel's values, edges and gradients), with a top byte that must
// not reach the file, in rows `pitch` bytes apart.
struct Fixture {
    // The distance in bytes from one row's start to the next, so `pitch` is at least 4 * width:
    // 301 pixels with 12 bytes of padding make 1216.
    int width, height, pitch;
    std::vector<std::uint8_t> bytes;

    // `bytes` is sized from `pitch`, which works because `pitch` is declared before it. The 0xee
    // fill stays in the padding, so a writer that took padding for pixels would decode to wrong
    // colours.
    Fixture(int w, int h, int padding) : width(w), height(h), pitch(4 * w + padding), bytes(std::size_t(pitch) * h, 0xee) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Column 0 gets 255 in green while its neighbour at (1, 0) gets 0, a sharp edge on
                // the left border.
                const std::uint32_t r = (x * 37 + y * 11) & 0xff, g = (x * y * 7 + 255 * (x == 0)) & 0xff,
                                    b = (y * 29 + (x ^ y)) & 0xff, junk = (x * 13 + y) & 0xff;
                const std::uint32_t p = junk << 24 | r << 16 | g << 8 | b;
                std::memcpy(bytes.data() + y * pitch + 4 * x, &p, 4);
            }
    }
    // A view into `bytes`: the fixture has to outlive whatever reads the rows.
    PixelRows rows() const { return {bytes.data(), pitch, width, height}; }
    std::uint32_t rgb(int x, int y) const {
        std::uint32_t p;
        std::memcpy(&p, bytes.data() + y * pitch + 4 * x, 4);
        return p & 0xffffff;
    }
};

// The sink for `PngWriter::write`: `context` is the string to append to, and true tells the writer
// to go on.
bool intoString(void* context, const std::uint8_t* bytes, std::size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
    return true;
}

// The decoded file's pixels as RGB, row by row; empty if it does not decode.
std::vector<std::uint32_t> decoded(const std::string& png, int& width, int& height) {
    // The stream reads `png` in place, and the final 1 hands the stream to SDL_image to close,
    // whether or not the decoding succeeds.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
    if (!loaded) return {};
    // RGB888 in SDL takes 32 bits a pixel with red at bit 16, the same layout as `Fixture::rgb`,
    // so the values compare directly.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    width = rgb->w, height = rgb->h;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x) {
            std::uint32_t p;
            std::memcpy(&p, static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch + 4 * x, 4);
            pixels.push_back(p & 0xffffff);
        }
    SDL_FreeSurface(rgb);
    return pixels;
}

TEST(PngWriter, FilesDecodeToExactlyThePixelsGivenOneWriterAfterAnother) {
    struct Case {
        int width, height, padding;
    };
    // Wider and narrower than the one before, so that kept buffers are grown and reused.
    const Case cases[] = {{37, 23, 0}, {1, 1, 0}, {301, 7, 12}, {5, 260, 4}, {1080, 3, 0}, {37, 23, 8}};
    // One writer serves all the cases: a leftover from the 301-pixel rows would show in the
    // 5-pixel picture after it.
    PngWriter writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " padding " << c.padding);
        const Fixture picture(c.width, c.height, c.padding);
        std::string png;
        ASSERT_EQ(writer.write(picture.rows(), &intoString, &png), nullptr);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // A PNG ends with a 12-byte chunk of length, type and checksum, 4 bytes each, so the type
        // starts 8 bytes from the end.
        EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = decoded(png, width, height);
        // Fatal, because the loop below indexes `pixels` by the expected size; a file that did not
        // decode leaves the width at 0.
        ASSERT_EQ(width, c.width) << IMG_GetError();
        ASSERT_EQ(height, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) wrong += pixels[std::size_t(y * c.width + x)] != picture.rgb(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngWriter, PicturesLargerThanOneChunkComeOutWholeAndDecode) {
    // Noise deflates badly, so the data spans several IDAT chunks.
    Fixture picture(640, 480, 0);
    std::uint32_t state = 12345;
    // The byte is taken from bits 16 to 23, since the low bits of such a generator repeat after
    // short periods.
    for (auto& byte : picture.bytes) byte = std::uint8_t((state = state * 1103515245 + 12345) >> 16);
    PngWriter writer;
    std::string png;
    ASSERT_EQ(writer.write(picture.rows(), &intoString, &png), nullptr);
    EXPECT_GT(png.size(), 3u * 64 * 1024);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = decoded(png, width, height);
    ASSERT_EQ(pixels.size(), 640u * 480);
    EXPECT_EQ(pixels[0], picture.rgb(0, 0));
    EXPECT_EQ(pixels.back(), picture.rgb(639, 479));
}

TEST(PngWriter, ASinkThatRefusesStopsTheEncodingWhichSaysSo) {
    const Fixture picture(200, 200, 0);
    for (std::size_t allowed : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
        SCOPED_TRACE(testing::Message() << "writes allowed: " << allowed);
        struct Refusing {
            std::size_t allowed, calls = 0;
        } sink{allowed};
        PngWriter writer;
        const char* why = writer.write(
            picture.rows(),
            [](void* context, const std::uint8_t*, std::size_t) {
                auto& s = *static_cast<Refusing*>(context);
                // The refused call is counted too: with one write allowed, the second returns
                // false and `calls` ends at 2.
                return s.calls++ < s.allowed;
            },
            &sink);
        ASSERT_NE(why, nullptr);
        EXPECT_STREQ(why, "writing failed");
        EXPECT_EQ(sink.calls, allowed + 1) << "nothing more is offered once refused";
    }
    PngWriter writer;
    std::string png;
    // An empty picture is turned down before the sink is offered a byte.
    EXPECT_STREQ(writer.write({nullptr, 0, 0, 0}, &intoString, &png), "the picture is empty");
    EXPECT_TRUE(png.empty());
}

TEST(PngWriter, OnceWarmAPictureNoWiderIsEncodedWithoutAskingTheHeap) {
    const Fixture large(301, 40, 0), small(120, 90, 4);
    PngWriter writer;
    std::string png;
    // Room for the whole output beforehand, or the string's own growth would be counted as the
    // writer's allocations.
    png.reserve(1 << 20);
    ASSERT_EQ(writer.write(large.rows(), &intoString, &png), nullptr);
    for (const Fixture* picture : {&large, &small}) {
        png.clear();
        const std::size_t before = bench::heapAllocations();
        ASSERT_EQ(writer.write(picture->rows(), &intoString, &png), nullptr);
        EXPECT_EQ(bench::heapAllocations() - before, 0u) << picture->width;
    }
}

}  // namespace
}  // namespace nf
