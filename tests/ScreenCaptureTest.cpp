// Screen captures write their file whole or not at all, keep a copy of the picture in memory, and once warm
// ask the heap for nothing; the game-over panel takes the lost game's copy from memory.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "ads/ShareManager.h"
#include "bench/AllocationCounter.h"
#include "content/ScreenContent.h"
#include "engine/AlphaRuns.h"
#include "tests/GameplayFixture.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

// A file that cannot be opened gives an empty string, so a missing picture shows up as a failed
// comparison.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the folder's hidden files, which temporary files are.
std::set<std::string> hiddenIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) names.insert(entry.path().string());
    return names;
}

// The RGB of the kept pixel at column x, row y from the top.
test::Rgb keptAt(const Texture& kept, int x, int y) {
    const SDL_Surface& pixels = *kept.blitPixels();
    std::uint32_t p;
    // Rows are pitch bytes apart, which can be more than 4 * width. The copy through memcpy reads
    // the pixel without assuming how the bytes are aligned.
    std::memcpy(&p, static_cast<const std::uint8_t*>(pixels.pixels) + y * pixels.pitch + 4 * x, 4);
    // The shift binds tighter than the mask, so 0x00ff0000 gives {255, 0, 0}; the top byte is
    // ignored.
    return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The file's picture scaled to the size as SDL's software renderer scales a texture (linearly), XRGB.
Surface scaledFile(const std::filesystem::path& file, int width, int height) {
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) return nullptr;
    // SDL_SoftStretchLinear needs both surfaces in the same 32-bit format, so the loaded picture
    // is converted before it is scaled. A failure at any step returns null, which the callers
    // assert against.
    Surface xrgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!xrgb || !scaled || SDL_SoftStretchLinear(xrgb.get(), nullptr, scaled.get(), nullptr) != 0) return nullptr;
    return scaled;
}

// How many kept pixels differ from the picture's (XRGB, the same size), by more than `slack` in a channel.
int differing(const Texture& kept, const SDL_Surface& picture, int slack = 0) {
    // The loop covers the picture's size and does not check the kept copy's, so callers compare
    // the sizes first.
    int wrong = 0;
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) {
            std::uint32_t p;
            std::memcpy(&p, static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch + 4 * x, 4);
            // The comparison adds 1 for each pixel beyond the slack; with a slack of 0 the
            // slightest difference counts.
            wrong += keptAt(kept, x, y).distance({int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)}) > slack;
        }
    return wrong;
}

class ScreenCaptureTest : public test::RenderScene {
protected:
    std::filesystem::path folder() const { return runtime->options().saveFolder; }
};

TEST_F(ScreenCaptureTest, TheFileIsReplacedWholeAndALinkAtItIsReplacedNotFollowed) {
    sprite("test/square.svg", {0, 0}, Color::bytes(0, 255, 0));
    const auto file = folder() / "shot.png", aside = folder() / "aside.txt";
    std::ofstream(file) << "an old picture";
    std::ofstream(aside) << "not a picture";
    const auto link = folder() / "link.png";
    std::filesystem::create_symlink(aside, link);
    ScreenCapture::captureScreenshot(file);
    ScreenCapture::captureScreenshot(link);
    // The captures are carried out by the frame, not by the calls above. Both requests fall in the
    // same frame, which is why the two files can be compared byte for byte below.
    frames(1);
    // The eight bytes that open every PNG file, showing that the old text is gone from the start.
    EXPECT_EQ(bytesOf(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(bytesOf(link), bytesOf(file));
    // Writing through the link would have put the picture here.
    EXPECT_EQ(bytesOf(aside), "not a picture");
    struct stat made {};
    ASSERT_EQ(::stat(file.c_str(), &made), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may write, everyone
    // may read.
    EXPECT_EQ(made.st_mode & 0777, 0644u);
    EXPECT_EQ(hiddenIn(folder()), std::set<std::string>{}) << "no temporary file is left";
}

TEST_F(ScreenCaptureTest, AFileThatCannotBeWrittenIsLoggedLeavesNoTemporaryFileAndTheOthersAreWritten) {
    sprite("test/square.svg", {0, 0}, Color::bytes(0, 255, 0));
    std::filesystem::create_directory(folder() / "a folder.png");
    std::ofstream(folder() / "plain") << "a file, not a folder";
    // The file name alone is PATH_MAX characters, so with the folder before it the whole path is
    // over the limit.
    const std::string tooLong = (folder() / std::string(PATH_MAX, 'n')).string();
    struct Case {
        std::string file;
        std::string why;
    };
    const Case cases[] = {
        {(folder() / "a folder.png").string(), "it is a directory"},
        {(folder() / "missing" / "shot.png").string(), "cannot create a file beside it: No such file or directory"},
        {(folder() / "plain" / "shot.png").string(), "cannot create a file beside it: Not a directory"},
        {"/dev/null", "it is not a regular file"},
    };
    Log::Capture log;
    for (const Case& c : cases) ScreenCapture::captureScreenshot(c.file);
    // Asked for last, after every request that must fail, so its file shows that one failure does
    // not stop the captures behind it.
    ScreenCapture::captureScreenshot(folder() / "good.png");
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(log.count("cannot write the screenshot " + Log::quoted(c.file) + ": " + c.why), 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "a folder.png"));
    EXPECT_TRUE(std::filesystem::is_empty(folder() / "a folder.png"));
    EXPECT_EQ(bytesOf(folder() / "plain"), "a file, not a folder");
    EXPECT_TRUE(std::filesystem::exists(folder() / "good.png"));
    EXPECT_EQ(hiddenIn(folder()), std::set<std::string>{}) << "no temporary file is left";

    ScreenCapture::captureScreenshot(tooLong);
    // Counted before any frame runs, so the refusal comes from the request itself.
    EXPECT_EQ(log.count("the screenshot's name is too long"), 1);
    // One request more than a frame takes: the last is refused and logged, while those before it
    // still produce the file.
    for (int i = 0; i < ScreenCapture::maxRequestsAFrame + 1; ++i) ScreenCapture::captureScreenshot(folder() / "many.png");
    EXPECT_EQ(log.count("too many screenshots asked in one frame"), 1);
    frames(1);
    EXPECT_TRUE(std::filesystem::exists(folder() / "many.png"));
}

TEST_F(ScreenCaptureTest, TheKeptCopyIsThePictureScaledAsTheRendererScalesIt) {
    sprite("test/square.svg", {-1.5f, 2}, Color::bytes(255, 0, 0));
    sprite("test/square.svg", {1.5f, -2}, Color::bytes(30, 60, 250));
    label("Numberfall 1234", {0, 0}, 1);
    EXPECT_EQ(runtime->screenCapture.keptPicture(), nullptr);
    const auto file = folder() / "shot.png";
    ScreenCapture::captureScreenshot(file);
    frames(1);
    EXPECT_EQ(runtime->screenCapture.keptPicture(), nullptr) << "nothing kept unless asked";

    struct Case {
        Vec2 size;
        int width, height;
    };
    // The last case pins the rounding: 101.4 becomes 101 and 33.6 becomes 34, so sizes go to the
    // nearest whole pixel and are not cut off.
    const Case cases[] = {{{1080, 1920}, 1080, 1920}, {shareImageSize, 333, 592}, {{101.4f, 33.6f}, 101, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ScreenCapture::captureScreenshot(file, c.size);
        frames(1);
        const auto kept = runtime->screenCapture.keptPicture();
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->width(), c.width);
        ASSERT_EQ(kept->height(), c.height);
        // The file and the kept copy come from the same frame, so scaling the file gives the exact
        // picture the copy should hold.
        const Surface expected = scaledFile(file, c.width, c.height);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(differing(*kept, *expected), 0);
        EXPECT_TRUE(kept->blitRuns()->opaque());
    }
    // At full size it is the captured picture itself.
    const test::Picture p(file);
    // The comma operator keeps the order: ask for the capture, run the frame that makes it, then
    // fetch the copy.
    const auto full = (ScreenCapture::captureScreenshot(file, {1080, 1920}), frames(1), runtime->screenCapture.keptPicture());
    const Vec2 red = screenOf({-1.5f, 2});
    // The screen position counts rows from the bottom and the kept copy counts them from the top,
    // so row 0 of the screen is row 1919 of the picture.
    EXPECT_EQ(keptAt(*full, int(red.x), 1919 - int(red.y)), (test::Rgb{255, 0, 0}));
}

TEST_F(ScreenCaptureTest, OnceWarmAStaticFrameIsCapturedAndKeptWithoutAskingTheHeap) {
    sprite("test/square.svg", {-1.5f, 2}, Color::bytes(255, 0, 0));
    sprite("test/ball.svg", {1, -1}, Color::bytes(250, 200, 20));
    label("Numberfall 1234", {0, 0}, 1);
    const auto file = folder() / "screenshot.png";
    // This first capture is the warm-up, and may allocate whatever the later ones reuse.
    ScreenCapture::captureScreenshot(file, shareImageSize);
    frames(2);
    const auto kept = runtime->screenCapture.keptPicture();
    const std::string first = bytesOf(file);
    for (int capture = 0; capture < 2; ++capture) {
        SCOPED_TRACE(testing::Message() << "capture " << capture + 2);
        ScreenCapture::captureScreenshot(file, shareImageSize);
        // Read after the request and its trace message, so the difference covers the frame alone;
        // reading the file back comes later and is not counted.
        const std::size_t before = bench::heapAllocations();
        frames(1);
        EXPECT_EQ(bench::heapAllocations() - before, 0u);
        EXPECT_EQ(runtime->screenCapture.keptPicture(), kept) << "drawn over, not made anew";
        // Nothing in the scene moves, so a repeated capture must give the same bytes. A difference
        // would mean that something left in the reused buffers got into the picture.
        EXPECT_EQ(bytesOf(file), first);
    }
}

class PanelScreenshot : public test::GameplayTest {};

TEST_F(PanelScreenshot, TheLostGamesPictureComesFromMemoryAtThePanelsSizeWithoutAskingTheHeapAgain) {
    auto& share = *ZuvedeviRarav::ShareManager::Instance;
    share.CreateScreenshot();
    frames(1);
    // A later capture of another picture that keeps nothing leaves the lost game's copy alone.
    ScreenCapture::captureScreenshot(runtime->options().saveFolder / "other.png");
    frames(1);
    const std::shared_ptr<const Texture> first = game().LoadedScrenshot();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), int(shareImageSize.x));
    EXPECT_EQ(first->height(), int(shareImageSize.y));
    // The other capture went to a different file, so the one at this path still holds the lost
    // game's picture.
    const Surface expected = scaledFile(share.ScreenshotPath(), first->width(), first->height());
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(differing(*first, *expected), 0);

    const std::size_t before = bench::heapAllocations();
    const std::shared_ptr<const Texture> again = game().LoadedScrenshot();
    EXPECT_EQ(bench::heapAllocations() - before, 0u);
    // The same texture is handed out again, which is how the second call can do without the heap.
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace nf
