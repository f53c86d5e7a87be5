/*
 * Draws small scenes and compares the resulting pixels with colours and edges worked out by hand.
 * Most tests place a sprite or register a UI pass, call capture() to draw one frame and decode its
 * PNG, then sample points that screenOf turns from world units into reference pixels. Others read
 * counters instead: how often an SvgArt was rasterised and how many frames the renderer drew.
 * Those depend on call order, because a headless frame is drawn when a capture asks for it or
 * while setAlwaysDraw is on. The letterbox arithmetic is checked without a scene.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <vector>

#include "engine/Letterbox.h"
#include "engine/Renderer.h"
#include "engine/SvgArt.h"
#include "engine/Texture.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

using test::Picture;
using test::Rgb;
using test::rgbOf;

constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0}, magenta{255, 0, 255};

struct LetterboxCase {
    // Becomes part of the test's name, so it keeps to letters, digits and underscores and must be
    // unique in the suite.
    const char* name;
    int targetWidth, targetHeight;
    Letterbox expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes of the struct.
void PrintTo(const LetterboxCase& c, std::ostream* out) { *out << c.name; }

class RenderLetterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(RenderLetterbox, FitsThePictureAndCentresItBetweenBars) {
    const auto& c = GetParam();
    const Letterbox box = Letterbox::fit(c.targetWidth, c.targetHeight);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
    EXPECT_NEAR(box.scale, c.expected.scale, 1e-3);
    // The minimised case has an empty box, so there are no picture corners to compare. The corners
    // below also pin the vertical flip: reference y runs up, target y runs down, so the
    // reference's top edge maps to box.y.
    if (box.width > 0) {
        // The reference corners land on the picture's corners.
        EXPECT_NEAR(box.toTarget({0, Screen::height}).x, box.x, 0.5);
        EXPECT_NEAR(box.toTarget({0, Screen::height}).y, box.y, 0.5);
        EXPECT_NEAR(box.toTarget({Screen::width, 0}).x, box.x + box.width, 0.5);
        EXPECT_NEAR(box.toTarget({Screen::width, 0}).y, box.y + box.height, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RenderLetterbox,
    ::testing::Values(LetterboxCase{"reference", 1080, 1920, {0, 0, 1080, 1920, 1}},
                      LetterboxCase{"opening_window", 540, 960, {0, 0, 540, 960, 0.5f}},
                      LetterboxCase{"dense_screen", 2160, 3840, {0, 0, 2160, 3840, 2}},
                      LetterboxCase{"odd_and_wide", 1001, 1201, {162, 0, 676, 1201, 0.62552f}},
                      LetterboxCase{"odd_and_tall", 541, 1201, {0, 119, 541, 962, 0.50093f}},
                      LetterboxCase{"minimised", 0, 960, {0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class RenderSprite : public test::RenderScene {
protected:
    // The object hidden while this many frames are drawn, then shown again.
    void unusedFor(GameObject& object, int drawnFrames) {
        object.setActive(false);
        // Without this the headless frames would go undrawn, and undrawn frames don't age the
        // cached pictures. It is switched off again so that later frames are drawn just for
        // captures.
        runtime->renderer.setAlwaysDraw(true);
        frames(drawnFrames);
        runtime->renderer.setAlwaysDraw(false);
        object.setActive(true);
    }
};

TEST_F(RenderSprite, TintColoursTheArtWithAlphaOverTheBackground) {
    struct Case {
        Color tint;
        Color background;
        Rgb expected;
    };
    // Half-transparent white over blue gives 0.5 * 255 = 127.5 in red and green, while blue stays
    // 0.5 * 255 + 0.5 * 255 = 255. The comparison allows 2 steps per channel for such rounding.
    const Case cases[] = {
        {Color::bytes(255, 0, 0), Color::black, red},
        {Color{0, 1, 0, 0.5f}, Color::black, {0, 128, 0}},
        {Color::white.withAlpha(0.5f), Color::bytes(0, 0, 255), {128, 128, 255}},
        {Color::bytes(40, 90, 200), Color::black, {40, 90, 200}},
    };
    SpriteRenderer& s = sprite("test/square.svg", {1, 2});
    for (const auto& c : cases) {
        s.color = c.tint;
        runtime->renderer.background = c.background;
        EXPECT_LE(capture().at(screenOf({1, 2})).distance(c.expected), 2) << c.expected;
    }
}

TEST_F(RenderSprite, SortingOrderThenCreationDecidesWhatIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        Rgb onTop;
    };
    // Equal orders fall back to creation, so the second sprite wins at 0, 0. The pair -3, -5 shows
    // that negative orders compare by value: -3 is higher and the first sprite is on top.
    const Case cases[] = {{0, 0, blue}, {1, 0, red}, {0, 1, blue}, {-3, -5, red}};
    SpriteRenderer& first = sprite("test/square.svg", {0, 0}, Color::bytes(255, 0, 0));
    SpriteRenderer& second = sprite("test/square.svg", {0.3f, 0.3f}, Color::bytes(0, 0, 255));
    for (const auto& c : cases) {
        first.sortingOrder = c.firstOrder;
        second.sortingOrder = c.secondOrder;
        Picture p = capture();
        // The squares span -0.5 to 0.5 and -0.2 to 0.8 on both axes, so 0.15 is the middle of
        // their overlap. The next two points lie in one square each and show that both were drawn.
        EXPECT_EQ(p.at(screenOf({0.15f, 0.15f})), c.onTop) << c.firstOrder << " vs " << c.secondOrder;
        EXPECT_EQ(p.at(screenOf({-0.4f, -0.4f})), red);
        EXPECT_EQ(p.at(screenOf({0.7f, 0.7f})), blue);
    }
}

TEST_F(RenderSprite, AnInstantiatedCloneDrawsOverWhatWasCreatedBeforeIt) {
    // The template's renderer is older than the red sprite, but its clone is newer. Green on top
    // therefore means that ties are settled by when the clone was made, not by the template's age.
    GameObject& t = world().createTemplate("Ball");
    auto& art = t.addComponent<SpriteRenderer>();
    art.setArt("test/square.svg");
    art.color = Color::bytes(0, 255, 0);
    sprite("test/square.svg", {0, 0}, Color::bytes(255, 0, 0));
    world().instantiate(t, Vec2{0, 0});
    EXPECT_EQ(capture().at(screenOf({0, 0})), green);
}

// halves.svg is 200 x 100 art pixels: its left half red, its right half blue. At 100 pixels per unit it
// is 2 x 1 world units.
struct Placement {
    const char* name;
    std::function<void(SpriteRenderer&)> setUp;
    std::vector<std::pair<Vec2, Rgb>> samples;  // offsets from the object's position
};
void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

// RenderScene already brings in GoogleTest's Test base, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class RenderSpritePlacement : public test::RenderScene, public ::testing::WithParamInterface<Placement> {};

TEST_P(RenderSpritePlacement, TurnsCounterClockwiseAboutItsPivotAndMirrors) {
    // Away from the world origin, so that a turn or mirroring about the origin instead of the
    // pivot would move the picture off the sampled points.
    const Vec2 at{-1, 1};
    SpriteRenderer& s = sprite("test/halves.svg", at);
    GetParam().setUp(s);
    Picture p = capture();
    for (const auto& [offset, colour] : GetParam().samples)
        EXPECT_EQ(p.at(screenOf(at + offset)), colour) << "at offset " << offset.x << ", " << offset.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSpritePlacement,
    ::testing::Values(
        Placement{"upright", [](SpriteRenderer&) {}, {{{-0.5f, 0}, red}, {{0.5f, 0}, blue}, {{0, 0.7f}, black}}},
        Placement{"quarter_turn",
                  [](SpriteRenderer& s) { s.transform().setRotation(90); },
                  {{{0, -0.5f}, red}, {{0, 0.5f}, blue}, {{0.7f, 0}, black}}},
        Placement{"flipped", [](SpriteRenderer& s) { s.flipX = true; }, {{{-0.5f, 0}, blue}, {{0.5f, 0}, red}}},
        Placement{"negative_scale",
                  [](SpriteRenderer& s) { s.transform().setLocalScale({-1, 1}); },
                  {{{-0.5f, 0}, blue}, {{0.5f, 0}, red}}},
        Placement{"pivot_at_left_middle",
                  [](SpriteRenderer& s) { s.pivot = {0, 0.5f}; },
                  {{{0.5f, 0}, red}, {{1.5f, 0}, blue}, {{-0.5f, 0}, black}}},
        Placement{"pivot_turned",
                  [](SpriteRenderer& s) {
                      // With the pivot at the left middle, the quarter turn stands the picture on
                      // its position: red covers 0 to 1 unit above it, blue 1 to 2, and nothing
                      // lies below.
                      s.pivot = {0, 0.5f};
                      s.transform().setRotation(90);
                  },
                  {{{0, 0.5f}, red}, {{0, 1.5f}, blue}, {{0, -0.5f}, black}}},
        Placement{"tinted_art_multiplies",
                  [](SpriteRenderer& s) { s.color = Color::bytes(255, 255, 0); },
                  {{{-0.5f, 0}, red}, {{0.5f, 0}, black}}},
        Placement{"explicit_size",
                  [](SpriteRenderer& s) { s.setSize({4, 0.5f}); },
                  {{{-1.5f, 0}, red}, {{1.5f, 0}, blue}, {{0, 0.4f}, black}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderSprite, BoundsAreWhatIsDrawn) {
    struct Case {
        Vec2 scale;
        float rotation;
        Vec2 pivot;
        Rect expected;  // world units, around the position (0.5, -2)
    };
    // Scale applies before rotation, both about the pivot. In the second case 2 x 1 becomes 4 x 1,
    // and the quarter turn about its corner sends it to x from -1 to 0 and y from 0 to 4 around
    // the position, hence {-0.5, -2, 1, 4}. At 45 degrees each half extent is (1 + 0.5) * 0.70711
    // = 1.06066.
    const Case cases[] = {
        {{1, 1}, 0, {0.5f, 0.5f}, {-0.5f, -2.5f, 2, 1}},
        {{2, 1}, 90, {0, 0}, {-0.5f, -2, 1, 4}},
        {{1, -1}, 0, {0, 0}, {0.5f, -3, 2, 1}},
        {{1, 1}, 45, {0.5f, 0.5f}, {0.5f - 1.06066f, -2 - 1.06066f, 2.12132f, 2.12132f}},
    };
    SpriteRenderer& s = sprite("test/square.svg", {0.5f, -2});
    s.setSize({2, 1});
    for (const auto& c : cases) {
        s.transform().setLocalScale(c.scale);
        s.transform().setRotation(c.rotation);
        s.pivot = c.pivot;
        const Rect b = s.bounds();
        EXPECT_NEAR(b.x, c.expected.x, 1e-4);
        EXPECT_NEAR(b.y, c.expected.y, 1e-4);
        EXPECT_NEAR(b.width, c.expected.width, 1e-4);
        EXPECT_NEAR(b.height, c.expected.height, 1e-4);

        // The lit pixels span the bounds, to a pixel.
        Picture p = capture();
        const Rect px = screenRectOf(b);
        // Starts inside out, so the first lit pixel sets all four edges. If nothing is lit, the
        // values stay far outside the screen and the checks fail.
        int lo = 1 << 20, hi = -1, bottom = 1 << 20, top = -1;
        for (int y = 0; y < p.height(); y += 1)
            for (int x = 0; x < p.width(); ++x)
                if (p.at(x, y).brightest() > 128) {
                    lo = std::min(lo, x), hi = std::max(hi, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
        EXPECT_NEAR(lo, px.x, 1.5);
        // hi is the index of the last lit column, so its far edge is at hi + 1; the same goes for
        // top. The tolerance of 1.5 leaves room for partly covered edge pixels, such as the tips
        // of the turned rectangle.
        EXPECT_NEAR(hi + 1, px.x + px.width, 1.5);
        EXPECT_NEAR(bottom, px.y, 1.5);
        EXPECT_NEAR(top + 1, px.y + px.height, 1.5);
    }
}

TEST_F(RenderSprite, ArtIsRasterisedOncePerDrawnSizeAndStaysSharp) {
    // dot.svg is 10 art pixels wide; drawn 384 pixels wide, an enlarged 10-pixel picture would blur its edge
    // over tens of pixels, a rasterisation at 384 pixels over one or two.
    SpriteRenderer& first = sprite("test/dot.svg", {0, 0});
    first.setSize({2, 2});
    Picture p = capture();
    int soft = 0;
    // The dot spans columns 348 to 732 on the middle row, so this range crosses both its edges
    // with 8 pixels to spare.
    for (int x = 540 - 200; x < 540 + 200; ++x) {
        const int v = p.at(x, 960).r;
        // Counts the pixels that are neither nearly black nor nearly white. The limit of 4 below
        // allows two for each edge.
        soft += v > 8 && v < 247;
    }
    EXPECT_LE(soft, 4);

    // Positions repeat after 45 sprites, which does no harm: what matters is that all 300 share
    // one drawn size and so one raster.
    for (int i = 1; i < 300; ++i) sprite("test/dot.svg", {float(i % 5) - 2, float(i % 9) - 4}).setSize({2, 2});
    capture();
    capture();
    SvgArt& art = runtime->renderer.art("test/dot.svg");
    EXPECT_EQ(art.rasterisations(), 1) << "300 sprites of one size, drawn three times";
    // The transform's scale counts towards the drawn size: 2 units at half scale are 192 pixels
    // instead of 384, which needs a raster of its own, while the other 299 sprites keep using the
    // first.
    first.transform().setLocalScale({0.5f, 0.5f});
    capture();
    EXPECT_EQ(art.rasterisations(), 2) << "one sprite at a new size";
}

TEST_F(RenderSprite, PicturesAgeOnlyInDrawnFramesAndGoAfterTwoSecondsOfThemUnused) {
    SpriteRenderer& s = sprite("test/square.svg", {0, 0});
    // The reference is kept across the whole test: dropping an unused picture leaves the SvgArt
    // and its running count in place.
    SvgArt& art = runtime->renderer.art("test/square.svg");
    capture();
    frames(600);
    capture();
    EXPECT_EQ(art.rasterisations(), 1) << "headless, undrawn frames age nothing: a capture finds the last one's art";
    unusedFor(s.gameObject(), 60);
    capture();
    EXPECT_EQ(art.rasterisations(), 1) << "kept a second of drawn frames after it was drawn";
    // The capture just before used the picture again, so its age starts afresh here. At 60 frames
    // a second the limit is 120 drawn frames, and 200 are well past it.
    unusedFor(s.gameObject(), 200);
    // Must come before the count is read, since it is this capture that draws the sprite and makes
    // the picture again.
    EXPECT_EQ(capture().at(screenOf({0, 0})), (Rgb{255, 255, 255}));
    EXPECT_EQ(art.rasterisations(), 2) << "let go after two seconds of drawn frames, made again";
}

TEST_F(RenderSprite, SmallPicturesStayHalfAMinuteAndATintInUseKeepsItsPlainPicture) {
    // A pick-up drawn 96 pixels wide comes back after seconds unseen: still rasterised.
    SpriteRenderer& small = sprite("test/dot.svg", {-1, 0});
    small.setSize({0.5f, 0.5f});
    SvgArt& dot = runtime->renderer.art("test/dot.svg");
    capture();
    // 300 drawn frames would already have cost the 192-pixel square of the previous test its
    // picture; at 96 pixels the longer limit applies.
    unusedFor(small.gameObject(), 300);
    capture();
    EXPECT_EQ(dot.rasterisations(), 1) << "kept five seconds after it was drawn";
    // Half a minute is 1800 frames at 60 a second, so 1900 go past it.
    unusedFor(small.gameObject(), 1900);
    capture();
    EXPECT_EQ(dot.rasterisations(), 2) << "let go after half a minute, made again";

    // A steady red square drawn every frame, then a new colour: baked from the plain picture, not rasterised.
    small.gameObject().setActive(false);
    SpriteRenderer& tinted = sprite("test/square.svg", {0, 0}, Color::bytes(255, 0, 0));
    runtime->renderer.setAlwaysDraw(true);
    // Longer than the two seconds after which an unused picture of this size is dropped. During
    // them the red copy is what is needed, so a count of 1 at the end shows that using a tinted
    // copy also keeps the plain picture it came from.
    frames(300);
    tinted.color = Color::bytes(40, 90, 200);
    EXPECT_EQ(capture().at(screenOf({0, 0})), (Rgb{40, 90, 200}));
    EXPECT_EQ(runtime->renderer.art("test/square.svg").rasterisations(), 1);
}

TEST_F(RenderSprite, TintedCopiesAreBakedFromTheRasterOfTheirSize) {
    // A fading sprite draws the plain raster tinted as it goes; steady colours are baked copies of it.
    SpriteRenderer& s = sprite("test/square.svg", {0, 0}, Color::white.withAlpha(0.5f));
    EXPECT_EQ(capture().at(screenOf({0, 0})), (Rgb{128, 128, 128}));
    // Steady opaque tints follow the fading one at the same size. White comes last and must give
    // the plain colours back, untouched by the tints baked before it.
    const struct {
        Color tint;
        Rgb expected;
    } cases[] = {{Color::bytes(255, 0, 0), red}, {Color::bytes(40, 90, 200), {40, 90, 200}}, {Color::white, {255, 255, 255}}};
    for (const auto& c : cases) {
        s.color = c.tint;
        EXPECT_EQ(capture().at(screenOf({0, 0})), c.expected);
    }
    EXPECT_EQ(runtime->renderer.art("test/square.svg").rasterisations(), 1);
}

TEST_F(RenderSprite, MissingOrBrokenArtDrawsAMagentaPlaceholderAndLogsOnce) {
    for (const char* path : {"test/missing.svg", "test/broken.svg"}) {
        // Made anew for each path, so the count below covers this path's two sprites and the one
        // capture: two users of the same bad art share a single message.
        Log::Capture log;
        SpriteRenderer& a = sprite(path, {-1, 0});
        SpriteRenderer& b = sprite(path, {1.5f, 3});
        b.transform().setRotation(30);
        Picture p = capture();
        EXPECT_EQ(p.at(screenOf({-1, 0})), magenta) << path;
        EXPECT_EQ(p.at(screenOf({1.5f, 3})), magenta) << path;
        EXPECT_EQ(log.count(path), 1) << path;
        EXPECT_NEAR(a.bounds().width, 1, 1e-5) << "a placeholder is 100 art pixels square";
        // The next path uses the same two positions. Placeholders left visible would supply the
        // magenta there and hide a failure to draw the new ones.
        a.gameObject().setActive(false);
        b.gameObject().setActive(false);
    }
}

class RenderUi : public test::RenderScene {};

TEST_F(RenderUi, PassesDrawOverTheWorldLowestOrderFirst) {
    // 4 units are 768 pixels, so the red square covers x from 156 to 924 and y from 576 to 1344,
    // reaching beyond both UI rectangles.
    sprite("test/square.svg", {0, 0}, Color::bytes(255, 0, 0)).setSize({4, 4});
    Renderer& r = runtime->renderer;
    // Registered before the pass of order 0 on purpose: blue over green at (540, 960) then follows
    // from the order numbers, not from the order of the calls.
    const int inner = r.addUiPass(1, [](Renderer& d) { d.fillRect({500, 920, 80, 80}, Color::bytes(0, 0, 255)); });
    r.addUiPass(0, [](Renderer& d) { d.fillRect({400, 800, 300, 300}, Color::bytes(0, 255, 0)); });
    Picture p = capture();
    EXPECT_EQ(p.at(Vec2{540, 960}), blue);
    EXPECT_EQ(p.at(Vec2{420, 820}), green);
    EXPECT_EQ(p.at(Vec2{540, 1200}), red);

    // Passes stay registered from frame to frame until removed by their id. With the blue one
    // gone, the same point shows the green below it.
    r.removeUiPass(inner);
    EXPECT_EQ(capture().at(Vec2{540, 960}), green);
}

TEST_F(RenderUi, TexturesDrawAPartTurnedAboutTheirPivot) {
    // A 4 x 2 picture: left half red, right half blue.
    const auto file = runtime->options().saveFolder / "halves.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    std::unique_ptr<Texture> texture = loadTexture(file);
    ASSERT_TRUE(texture);

    struct Case {
        DrawOptions options;
        std::vector<std::pair<Vec2, Rgb>> samples;
    };
    DrawOptions leftPart, rightPart, turned, faint;
    // source is given in fractions of the texture, so a width of 0.5 takes 2 of its 4 columns.
    leftPart.source = {0, 0, 0.5f, 1};
    rightPart.source = {0.5f, 0, 0.5f, 1};
    turned.rotation = 90;
    turned.pivot = {0, 0};
    faint.tint = Color::white.withAlpha(0.5f);
    // Samples sit on the middles of the picture's pixels, where filtering mixes in none of their neighbours.
    const Case cases[] = {
        {{}, {{{150, 150}, red}, {{250, 250}, red}, {{350, 150}, blue}, {{450, 250}, blue}}},
        {leftPart, {{{200, 150}, red}, {{400, 250}, red}}},
        {rightPart, {{{200, 150}, blue}, {{400, 250}, blue}}},
        // Turned a quarter counter-clockwise about the bottom-left corner: the left half ends up below.
        {turned, {{{50, 150}, red}, {{50, 450}, blue}, {{200, 150}, black}}},
        {faint, {{{150, 150}, {128, 0, 0}}}},
    };
    Renderer& r = runtime->renderer;
    for (const auto& c : cases) {
        // At 400 x 200 each picture pixel covers 100 x 100, with middles at 150, 250, 350 and 450
        // across. Half the picture stretched over the same rectangle has middles at 200 and 400.
        // The lambda refers to texture and c without copying them, so the pass must be removed
        // while both exist.
        const int pass = r.addUiPass(0, [&](Renderer& d) { d.drawTexture(*texture, {100, 100, 400, 200}, c.options); });
        Picture p = capture();
        for (const auto& [at, colour] : c.samples) EXPECT_LE(p.at(at).distance(colour), 2) << at.x << ", " << at.y;
        // A pass left behind would still be drawn in the next case; the upright picture, for one,
        // would cover the point at (200, 150) that the turned case expects to be black.
        r.removeUiPass(pass);
    }
}

TEST_F(RenderUi, HeadlessDrawsOnlyTheFramesThatAreLookedAt) {
    sprite("test/square.svg", {0, 0});
    Renderer& r = runtime->renderer;
    frames(10);
    // The baseline for the counts below: a capture adds one frame and its request does not carry
    // over to the next 5, then setAlwaysDraw adds 3, which makes 4.
    EXPECT_EQ(r.framesDrawn(), 0u);
    capture();
    EXPECT_EQ(r.framesDrawn(), 1u);
    frames(5);
    EXPECT_EQ(r.framesDrawn(), 1u);
    r.setAlwaysDraw(true);
    frames(3);
    EXPECT_EQ(r.framesDrawn(), 4u);
}

}  // namespace
}  // namespace nf
