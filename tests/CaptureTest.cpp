/*
 * Asks for screenshots of small scenes, advances the runtime frame by frame, and reads the
 * resulting files back as raw bytes, decoded pixels or a texture. A request only queues work: the
 * file appears when the next frame ends, so the tests run at least one frame between asking and
 * looking. The later tests go through play scripts instead, where the screenshot command runs that
 * frame itself and a failed write comes back as an error naming the script line.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/Texture.h"
#include "tests/PlayScript.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

// Binary mode keeps line-end bytes as they are on disk. A file that cannot be opened gives an
// empty string, so two missing files would compare equal; callers need a separate check that the
// picture exists.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderCapture : public test::RenderScene {
protected:
    std::filesystem::path folder() const { return runtime->options().saveFolder; }
};

TEST_F(RenderCapture, WritesAWholePngOfTheFrameAtItsEndThatLoadsBackAsATexture) {
    sprite("test/square.svg", {0, 0}, Color::bytes(0, 255, 0));
    const auto file = folder() / "screenshot.png";
    frames(2);
    ScreenCapture::captureScreenshot(file);
    EXPECT_FALSE(std::filesystem::exists(file)) << "written at the end of the frame, not when asked";
    frames(1);

    ASSERT_TRUE(std::filesystem::exists(file));
    // The signature contains both CR LF and a lone LF, so a writer that translated line ends would
    // be caught here.
    EXPECT_EQ(bytesOf(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const test::Picture p(file);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.width(), 1080);
    EXPECT_EQ(p.height(), 1920);
    EXPECT_EQ(p.at(540, 960), (test::Rgb{0, 255, 0}));
    // Nothing with ".part" in its name may stay beside the finished picture.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();

    auto texture = loadTexture(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 1080);
    EXPECT_EQ(texture->height(), 1920);
}

TEST_F(RenderCapture, ScreenshotsAskedInOneFrameShowTheSamePictureAndTheNextFrameIsDrawnAfresh) {
    const test::Rgb red{255, 0, 0}, blue{0, 0, 255}, mixed{10, 200, 90}, black{0, 0, 0};
    SpriteRenderer& a = sprite("test/square.svg", {-2, 3}, Color::bytes(255, 0, 0));
    sprite("test/square.svg", {1.5f, -3}, Color::bytes(0, 0, 255));
    sprite("test/square.svg", {2, 4}, Color::bytes(10, 200, 90));
    // Both requests are made before any frame runs, so the single frame below has to serve the two
    // of them.
    ScreenCapture::captureScreenshot(folder() / "first.png");
    ScreenCapture::captureScreenshot(folder() / "second.png");
    frames(1);
    EXPECT_EQ(bytesOf(folder() / "first.png"), bytesOf(folder() / "second.png"));
    const test::Picture p(folder() / "second.png");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(screenOf({-2, 3})), red);
    EXPECT_EQ(p.at(screenOf({1.5f, -3})), blue);
    EXPECT_EQ(p.at(screenOf({2, 4})), mixed);
    EXPECT_EQ(p.at(1079, 0), black);

    // Only this sprite moves. Its old place must turn black, which shows that the earlier picture
    // was cleared, while the blue one that stayed put must be drawn again.
    a.transform().setPosition({-2, -1});
    const test::Picture next = capture();
    EXPECT_EQ(next.at(screenOf({-2, -1})), red);
    EXPECT_EQ(next.at(screenOf({-2, 3})), black);
    EXPECT_EQ(next.at(screenOf({1.5f, -3})), blue);
}

TEST_F(RenderCapture, AnUnreadablePictureGivesNoTextureAndOneLogLine) {
    sprite("test/square.svg", {0, 0});
    const auto good = folder() / "good.png";
    ScreenCapture::captureScreenshot(good);
    frames(1);
    const std::string png = bytesOf(good);
    struct Case {
        const char* name;
        std::string bytes;  // none: the file does not exist
    };
    // The cut file keeps a valid PNG signature, unlike the text, but stops after 200 bytes.
    const Case cases[] = {{"missing.png", ""}, {"text.png", "this is not a picture"}, {"cut.png", png.substr(0, 200)}};
    for (const auto& c : cases) {
        const auto file = folder() / c.name;
        if (!c.bytes.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
        // A new capture for each case keeps the count of one line from including the earlier
        // cases.
        Log::Capture log;
        EXPECT_EQ(loadTexture(file), nullptr) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.count(c.name), 1) << c.name;
    }
}

TEST_F(RenderCapture, AScreenshotThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    const auto file = folder() / "no such folder" / "shot.png";
    Log::Capture log;
    ScreenCapture::captureScreenshot(file);
    frames(3);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.count("shot.png"), 1);
    // Three frames run but one is drawn, the one that had a request waiting. A request kept after
    // its failure would raise this count.
    EXPECT_EQ(runtime->renderer.framesDrawn(), 1u) << "the request is done with, not retried";
}

class CaptureScript : public test::RenderScene {
protected:
    std::filesystem::path folder() const { return runtime->options().saveFolder; }
    // Plays a script as the headless runner does; the error, or empty.
    std::string play(const std::string& text) {
        return test::playScript(*runtime, text);
    }
};

TEST_F(CaptureScript, ScreenshotTakesOneFrameAndTheFileIsThereForWhatFollows) {
    sprite("test/square.svg", {0, 0}, Color::bytes(255, 0, 0));
    const auto file = folder().string() + "/shot.png";
    // An older file at the same path must be replaced; if it were left, the picture below would
    // not decode.
    std::ofstream(file) << "an old picture";
    EXPECT_EQ(play("frames 2\nscreenshot " + file + "\n"), "");
    // Two frames come from the frames command and one from screenshot, which makes 3.
    EXPECT_EQ(runtime->clock.frame, 3u);
    const test::Picture p(file);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.at(540, 960), (test::Rgb{255, 0, 0}));
}

TEST_F(CaptureScript, ErrorsNameTheLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    const auto unwritable = folder().string() + "/missing/shot.png";
    const Case cases[] = {
        {"frames 1\nscreenshot\n", "line 2: expected 'screenshot FILE'"},
        {"screenshot a.png b.png\n", "line 1: expected 'screenshot FILE'"},
        {"frames 1\n\nscreenshot " + unwritable + "\nframes 5\n", "line 3: cannot write " + unwritable},
    };
    for (const auto& c : cases) EXPECT_EQ(play(c.script), c.error) << c.script;
}

}  // namespace
}  // namespace nf
