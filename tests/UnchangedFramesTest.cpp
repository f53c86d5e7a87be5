// Frames that change nothing are not drawn, frames that change a little are drawn again only around the change,
// and either way the picture is the one a whole redraw gives: the change detector and the renderer's use of it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/ChangeDetector.h"
#include "engine/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

// A direct copy over the given output pixels.
DrawCommand call(SDL_Rect bounds, std::uint64_t pixels = 1, bool direct = true) {
    // Target and bounds are made from the same rectangle, so a test that moves a command has to
    // shift both. The pixels number stands for the content copied: equal numbers count as the same
    // picture.
    DrawCommand c;
    c.direct = direct;
    c.pixels = pixels;
    c.target = {float(bounds.x), float(bounds.y), float(bounds.w), float(bounds.h)};
    c.bounds = bounds;
    return c;
}

TEST(ChangeDetector, FindsWhereAFrameDiffersFromTheOneShown) {
    const SDL_Rect picture{0, 0, 500, 900};
    const DrawCommand backdrop = call(picture, 1), ball = call({10, 10, 40, 40}, 2), far = call({300, 700, 40, 40}, 3);
    // Moved 5 to the right, the ball covers x 15 to 55 after 10 to 50. The area to redraw holds
    // both places: x 10 to 55, a width of 45.
    DrawCommand moved = ball;
    moved.target.x += 5;
    moved.bounds.x += 5;
    DrawCommand tinted = ball;
    tinted.tint = Color::bytes(255, 0, 0);
    DrawCommand repainted = ball;
    repainted.pixels = 9;  // the same texture, its pixels rewritten
    // The first strip crosses the ball, which starts at y 10; the second lies far above it. A call
    // that is not direct forces a whole redraw only where it touches the change.
    const DrawCommand bySdl = call({0, 0, 500, 20}, 4, false), farBySdl = call({0, 860, 500, 20}, 4, false);
    const std::vector<SDL_Rect> none;
    // A picture of 500 by 900 has 450,000 pixels, so the 500 by 500 case covers about 56 percent
    // of it and is redrawn whole. The case at x 600 and 620 lies outside the width of 500, so its
    // difference counts for nothing.
    struct Case {
        const char* what;
        std::vector<DrawCommand> shown, now;
        ChangeDetector::Change change;
        std::vector<SDL_Rect> rectangles;
    } cases[] = {
        {"the same calls", {backdrop, ball, far}, {backdrop, ball, far}, ChangeDetector::Change::None, none},
        {"a call moved: where it was and where it is", {backdrop, ball}, {backdrop, moved}, ChangeDetector::Change::Some,
         {{10, 10, 45, 40}}},
        {"a new tint", {backdrop, ball, far}, {backdrop, tinted, far}, ChangeDetector::Change::Some, {{10, 10, 40, 40}}},
        {"rewritten pixels", {backdrop, ball}, {backdrop, repainted}, ChangeDetector::Change::Some, {{10, 10, 40, 40}}},
        {"a call gone", {backdrop, ball, far}, {backdrop, far}, ChangeDetector::Change::Some, {{10, 10, 40, 40}}},
        {"a call come", {backdrop, far}, {backdrop, ball, far}, ChangeDetector::Change::Some, {{10, 10, 40, 40}}},
        {"two changes far apart: where far was, repainted now is", {backdrop, ball, far}, {backdrop, tinted, repainted},
         ChangeDetector::Change::Some, {{10, 10, 40, 40}, {300, 700, 40, 40}}},
        {"a change outside the picture", {backdrop, call({600, 0, 10, 10}, 5)}, {backdrop, call({620, 0, 10, 10}, 5)},
         ChangeDetector::Change::None, none},
        {"over half the picture", {backdrop, call({0, 0, 500, 500}, 6)}, {backdrop, call({0, 0, 500, 500}, 7)},
         ChangeDetector::Change::Whole, none},
        {"SDL draws over the change", {backdrop, ball, bySdl}, {backdrop, tinted, bySdl}, ChangeDetector::Change::Whole,
         none},
        {"SDL draws away from the change", {backdrop, ball, farBySdl}, {backdrop, repainted, farBySdl},
         ChangeDetector::Change::Some, {{10, 10, 40, 40}}},
    };
    for (const Case& c : cases) {
        // A new detector for each case. The order matters: begin starts a list, record fills it,
        // and shown makes it the one later frames are compared with; only then can the second list
        // be compared.
        ChangeDetector detector;
        detector.begin();
        for (const DrawCommand& d : c.shown) detector.record(d);
        detector.shown();
        detector.begin();
        for (const DrawCommand& d : c.now) detector.record(d);
        std::vector<SDL_Rect> rectangles;
        EXPECT_EQ(detector.compare(picture, rectangles), c.change) << c.what;
        // Only a partial change has rectangles worth looking at; for None and Whole the answer
        // itself is enough.
        if (c.change != ChangeDetector::Change::Some) continue;
        // Asserted, not just expected, because the loop indexes both lists together. It also means
        // that the rectangles must come in the order the case lists them.
        ASSERT_EQ(rectangles.size(), c.rectangles.size()) << c.what;
        for (std::size_t i = 0; i < rectangles.size(); ++i)
            EXPECT_TRUE(SDL_RectEquals(&rectangles[i], &c.rectangles[i]))
                << c.what << ": " << rectangles[i].x << " " << rectangles[i].y << " " << rectangles[i].w << " "
                << rectangles[i].h;
    }
}

TEST(ChangeDetector, KnowsNothingBeforeAFrameIsShownAndAfterItIsForgotten) {
    const SDL_Rect picture{0, 0, 500, 900};
    ChangeDetector detector;
    std::vector<SDL_Rect> rectangles;
    detector.begin();
    detector.record(call(picture));
    EXPECT_EQ(detector.compare(picture, rectangles), ChangeDetector::Change::Whole) << "nothing shown yet";
    // From here on the recorded list is the reference, and an equal list gives None.
    detector.shown();
    detector.begin();
    detector.record(call(picture));
    EXPECT_EQ(detector.compare(picture, rectangles), ChangeDetector::Change::None);
    // The recorded calls are untouched and still the same, so the answer turns to Whole only
    // because the reference is gone.
    detector.forget();
    EXPECT_EQ(detector.compare(picture, rectangles), ChangeDetector::Change::Whole) << "an exposed window";
}

TEST(ChangeDetector, MergesTheRectanglesItFindsIntoAFew) {
    const SDL_Rect picture{0, 0, 1000, 1000};
    ChangeDetector detector;
    detector.begin();
    // Ten small squares along the diagonal, 90 pixels apart, so that none touches another. The
    // second round differs only in the pixels number, which makes each of them a change of its
    // own.
    for (int i = 0; i < 10; ++i) detector.record(call({i * 90, i * 90, 10, 10}, 1));
    detector.shown();
    detector.begin();
    for (int i = 0; i < 10; ++i) detector.record(call({i * 90, i * 90, 10, 10}, 2));
    std::vector<SDL_Rect> rectangles;
    ASSERT_EQ(detector.compare(picture, rectangles), ChangeDetector::Change::Some);
    ASSERT_LE(rectangles.size(), ChangeDetector::maxRectangles);
    // Every change lies in one of them, and none overlaps another.
    for (int i = 0; i < 10; ++i) {
        const SDL_Rect r{i * 90, i * 90, 10, 10};
        int holding = 0;
        for (const SDL_Rect& d : rectangles) {
            SDL_Rect both;
            // The overlap equals the square itself only if the square lies wholly inside; one that
            // is cut by a border does not count.
            if (SDL_IntersectRect(&r, &d, &both) && SDL_RectEquals(&both, &r)) ++holding;
        }
        // Zero would leave a change undrawn, and two would mean overlapping rectangles.
        EXPECT_EQ(holding, 1) << i;
    }
    for (std::size_t a = 0; a < rectangles.size(); ++a)
        for (std::size_t b = a + 1; b < rectangles.size(); ++b)
            EXPECT_FALSE(SDL_HasIntersection(&rectangles[a], &rectangles[b]));
}

// Scenes drawn with skipping switched on, where the renderer's counters tell how many frames were
// drawn and how many of those only in part. Tests compare the counters before and after a step,
// and picture gives the pixels to compare.
class UnchangedFrames : public test::RenderScene {
protected:
    void SetUp() override {
        RenderScene::SetUp();
        // The base class has to set up first, since the renderer belongs to its runtime. Both
        // switches are needed: one has frames drawn without a capture, the other lets unchanged
        // ones be left out.
        renderer().setAlwaysDraw(true);
        renderer().setSkipUnchanged(true);
        backdrop_ = &sprite("test/square.svg", {0, 0});
        backdrop_->setSize({20, 20});
        backdrop_->color = Color::bytes(30, 40, 90);
        // Behind everything else, so that redrawing a part has to bring back the backdrop as well
        // as the thing that changed.
        backdrop_->sortingOrder = -1;
    }
    Renderer& renderer() { return runtime->renderer; }
    // The picture the last frame left on the target, pixel for pixel.
    std::vector<std::uint8_t> picture() {
        // Copied row by row, 4 bytes a pixel, because a row in memory may be longer than its
        // visible part. The result is a copy and stays as it is when later frames overwrite the
        // target.
        const PixelRows rows = renderer().pictureRows();
        std::vector<std::uint8_t> copy;
        for (int y = 0; y < rows.height; ++y)
            copy.insert(copy.end(), rows.pixels + y * rows.pitch, rows.pixels + y * rows.pitch + 4 * rows.width);
        return copy;
    }
    // A frame; then the same frame drawn whole, which must leave the very same picture.
    void expectAsDrawnWhole(const std::string& what) {
        // Keeps the picture on the target, makes the renderer forget it, draws the unchanged scene
        // again and compares. This draws one frame more, which callers have to add to their
        // counts.
        const std::vector<std::uint8_t> drawn = picture();
        const std::uint64_t patched = renderer().framesPatched();
        renderer().redrawWhole();
        frames(1);
        EXPECT_EQ(renderer().framesPatched(), patched) << what << ": forgotten, the frame is drawn whole";
        // A plain truth check, because EXPECT_EQ would print both pixel arrays when they differ.
        EXPECT_TRUE(drawn == picture()) << what << ": the picture drawn in part differs from the whole one";
    }
    // Not owned here; set in SetUp and valid as long as the scene's object lives.
    SpriteRenderer* backdrop_ = nullptr;
};

TEST_F(UnchangedFrames, AFrameThatChangesNothingIsNotDrawn) {
    sprite("test/ball.svg", {1, 1});
    label("12", {-1, 2}, 0.6f);
    frames(1);
    EXPECT_EQ(renderer().framesDrawn(), 1u);
    frames(10);
    EXPECT_EQ(renderer().framesDrawn(), 1u) << "nothing changed";
    // With skipping off the two still frames are drawn too, which takes the count from 1 to 3.
    renderer().setSkipUnchanged(false);
    frames(2);
    EXPECT_EQ(renderer().framesDrawn(), 3u) << "every frame is drawn when it is off";
}

TEST_F(UnchangedFrames, EveryVisibleChangeIsDrawnInTheFrameItHappensAroundItself) {
    SpriteRenderer& ball = sprite("test/ball.svg", {1, 1});
    SpriteRenderer& other = sprite("test/ball.svg", {-2, -3});
    TextLabel& number = label("12", {-1, 2}, 0.6f);
    GameObject& panel = world().create("panel");
    auto& rect = panel.addComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {200, 120};
    rect.setAnchoredPosition({700, 300});
    auto& image = panel.addComponent<UiImage>();
    image.color = Color::bytes(200, 200, 200);
    // The first frame is drawn whole and becomes the reference, so each change below can be drawn
    // in part.
    frames(2);
    // The changes run in this order on one scene and build on each other: the sprite has to be
    // hidden before it can be shown again.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a sprite moved", [&] { ball.transform().setPosition({1.3f, 0.8f}); }},
        {"a sprite turned", [&] { ball.transform().setLocalRotation(17); }},
        {"a sprite's tint", [&] { other.color = Color::bytes(250, 80, 80); }},
        {"a sprite fading", [&] { other.color.a = 0.5f; }},
        {"a label's number", [&] { number.setNumber(13); }},
        {"a label's words", [&] { number.setText("Go"); }},
        {"a sprite hidden", [&] { other.gameObject().setActive(false); }},
        {"a sprite shown again", [&] { other.gameObject().setActive(true); }},
        {"an interface image's look, as a pressed button's", [&] { image.tint = Color::bytes(180, 180, 180); }},
    };
    for (const auto& c : changes) {
        const std::uint64_t drawn = renderer().framesDrawn(), patched = renderer().framesPatched();
        c.change();
        frames(1);
        EXPECT_EQ(renderer().framesDrawn(), drawn + 1) << c.what;
        // Counts as patched only when drawn in part; a whole redraw would raise the drawn count
        // alone and fail here.
        EXPECT_EQ(renderer().framesPatched(), patched + 1) << c.what << ": drawn only around the change";
        expectAsDrawnWhole(c.what);
        frames(1);
        // Two more than before the change: the frame that showed it and the whole redraw inside
        // expectAsDrawnWhole. The last frame adds none.
        EXPECT_EQ(renderer().framesDrawn(), drawn + 2) << c.what << ": then nothing more";
    }
}

TEST_F(UnchangedFrames, AForgottenPictureIsDrawnWholeAgain) {
    sprite("test/ball.svg", {1, 1});
    frames(2);
    const std::uint64_t drawn = renderer().framesDrawn();
    // As the runtime does when the window is exposed, resized or shown again.
    renderer().redrawWhole();
    frames(1);
    EXPECT_EQ(renderer().framesDrawn(), drawn + 1);
    // Drawn, but not in part: once the picture is forgotten there is nothing to patch.
    EXPECT_EQ(renderer().framesPatched(), 0u);
}

TEST_F(UnchangedFrames, ACaptureOfAStillFrameHoldsThePicture) {
    SpriteRenderer& square = sprite("test/square.svg", {0, 0});
    square.color = Color::bytes(250, 40, 40);
    frames(3);
    const test::Picture p = capture();
    ASSERT_TRUE(p.ok());
    EXPECT_LE(p.at(screenOf({0, 0})).distance({250, 40, 40}), 3) << p.at(screenOf({0, 0}));
    // The other two of the three frames were skipped. The capture has to draw although nothing
    // changed, or it would have no picture to hand over.
    EXPECT_EQ(renderer().framesDrawn(), 2u) << "the first frame and the captured one";
}

TEST_F(UnchangedFrames, APictureRewrittenWhereItLiesIsDrawnAgain) {
    GameObject& shown = world().create("shown");
    auto& rect = shown.addComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {100, 100};
    rect.setAnchoredPosition({100, 100});
    auto& raw = shown.addComponent<UiRawImage>();
    // The test keeps its own share of the texture, so that it can write to the pixels while the
    // image goes on showing the same object.
    std::shared_ptr<Texture> kept = Texture::rewritable(renderer().sdlRenderer(), 50, 50);
    raw.texture = kept;
    frames(2);
    const std::uint64_t drawn = renderer().framesDrawn();
    SDL_FillRect(kept->rewritablePixels(), nullptr, 0xff00ff00);
    // The image, its rectangle and its tint stay as they were, so this call is what announces the
    // new content after the pixels are written.
    kept->pixelsRewritten();
    frames(1);
    EXPECT_EQ(renderer().framesDrawn(), drawn + 1);
    expectAsDrawnWhole("a rewritten picture");
}

TEST_F(UnchangedFrames, DrawingWithSdlItselfDrawsEveryFrameWhole) {
    const int pass = renderer().addUiPass(5, [](Renderer& r) {
        // Asking for the SDL renderer can give null, so the pass draws only when it gets one.
        if (SDL_Renderer* sdl = r.sdlToDrawWith()) {
            const SDL_Rect dot{10, 10, 4, 4};
            SDL_SetRenderDrawColor(sdl, 255, 255, 255, 255);
            SDL_RenderFillRect(sdl, &dot);
        }
    });
    frames(4);
    EXPECT_EQ(renderer().framesDrawn(), 4u) << "what SDL drew is not among the calls compared";
    EXPECT_EQ(renderer().framesPatched(), 0u);
    // Takes the pass out again before the test ends.
    renderer().removeUiPass(pass);
}

TEST_F(UnchangedFrames, ATextureThatGoesInTheFrameThatCopiesItIsDrawnFirst) {
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(pixels.get(), nullptr, 0xff2080f0);
    std::unique_ptr<Texture> going;
    // The texture is made, drawn and destroyed within one pass. A renderer that only collects its
    // calls and carries them out later would copy from a texture that no longer exists, so the
    // copy has to be done before the reset completes.
    const int pass = renderer().addUiPass(5, [&](Renderer& r) {
        going = Texture::fromSurface(r.sdlRenderer(), pixels);
        r.drawTexture(*going, {500, 900, 40, 40});
        going.reset();
    });
    const test::Picture p = capture();
    // The centre of the 40 by 40 square at (500, 900). The fill colour 0xff2080f0 is opaque with
    // red 0x20, green 0x80 and blue 0xf0.
    EXPECT_EQ(p.at(520, 920), (test::Rgb{0x20, 0x80, 0xf0})) << p.at(520, 920);
    // The pass refers to this function's local variables, so it must be gone before they are.
    renderer().removeUiPass(pass);
}

// A window of the dummy video driver: skipping is on by default, and a window event draws the picture again.
class UnchangedWindowFrames : public test::RuntimeTest {
protected:
    void adjust(RuntimeOptions& o) override { o.headless = false; }
};

TEST_F(UnchangedWindowFrames, StillFramesAreNotShownUntilTheWindowIsExposed) {
    // Without a video driver there is no renderer to ask, and the calls below would have nothing
    // to work on.
    ASSERT_NE(runtime->renderer.sdlRenderer(), nullptr) << "needs a video driver; tests run with SDL_VIDEODRIVER=dummy";
    frames(5);  // the window's own events as it opens draw it again
    const std::uint64_t drawn = runtime->renderer.framesDrawn();
    frames(5);
    EXPECT_EQ(runtime->renderer.framesDrawn(), drawn) << "an empty scene changes nothing";
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The event names the window that the renderer draws to, as a real one would.
    exposed.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(runtime->renderer.sdlRenderer()));
    // SDL copies the event into its queue, so the local variable need not outlive the call.
    SDL_PushEvent(&exposed);
    frames(1);
    EXPECT_EQ(runtime->renderer.framesDrawn(), drawn + 1);
    frames(2);
    // One exposure is worth one redraw; the frames after it are still again.
    EXPECT_EQ(runtime->renderer.framesDrawn(), drawn + 1);
}

}  // namespace
}  // namespace nf
