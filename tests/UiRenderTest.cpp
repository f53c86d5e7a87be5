// What the interface puts on the screen, read back from headless captures: fills, looks, text, order.
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Animator.h"
#include "engine/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

using test::Picture;
using test::Rgb;

// Builds small interface scenes in a headless runtime, captures frames and judges their pixels
// against what the layout, fill, text and sorting rules should give. Tests place objects through
// placed and image, set fields on the components, then call capture and sample the returned
// Picture. Coordinates are screen pixels with y counted upwards, so a rectangle's y is its lower
// edge. Fields have to be set before the capture they are meant to affect. Tests that count
// texture rebuilds or heap allocations run plain frames instead, after switching on drawing for
// frames that nobody captures.
constexpr Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, black{0, 0, 0};

class UiPicture : public test::RenderScene {
protected:
    // An object whose rectangle is this screen rectangle, under a parent that fills the screen.
    GameObject& placed(const std::string& name, const Rect& r, GameObject* parent = nullptr) {
        GameObject& o = world().create(name, parent);
        auto& rect = o.addComponent<UiRect>();
        // With both anchors and the pivot at the parent's lower-left corner, sizeDelta is the full
        // size and the anchored position is the rectangle's own lower-left corner. A child's
        // rectangle therefore counts from its parent's corner: {250, 40, 100, 100} under a parent
        // at {340, 760} covers x 590 to 690 and y 800 to 900.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.sizeDelta = r.size();
        rect.setAnchoredPosition(r.min());
        return o;
    }
    UiImage& image(const std::string& name, const Rect& r, Color colour, GameObject* parent = nullptr) {
        auto& i = placed(name, r, parent).addComponent<UiImage>();
        i.color = colour;
        return i;
    }
};

// ---- fills -----------------------------------------------------------------------------------------

struct FillCase {
    // Becomes part of the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* name;
    FillMethod method;
    float amount;
    float share;  // of the rectangle covered
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

// Whether a point of the rectangle is in the filled part, and how far it lies from the fill's edge (in
// pixels, or degrees for a sweep), so that samples on the edge can be skipped.
struct Expected {
    bool lit;
    float margin;
};
// The test's own model of a fill, worked out per point without asking the component. Example for a
// sweep of 0.375 over {240, 560, 600, 800}: the point (840, 960) gives n = {1, 0}, so 90 degrees
// against an edge at 135; it is lit, with a margin of min(45, 90, 270) = 45.
Expected expectedAt(const FillCase& c, const Rect& r, Vec2 p) {
    // Amounts outside 0..1 are expected to act as the nearest end: 1.5 fills the whole rectangle
    // and -0.2 none of it.
    const float amount = std::clamp(c.amount, 0.0f, 1.0f);
    switch (c.method) {
        case FillMethod::Horizontal: {
            const float edge = r.x + r.width * amount;
            return {p.x < edge, std::abs(p.x - edge)};
        }
        case FillMethod::Vertical: {
            const float edge = r.y + r.height * amount;
            return {p.y < edge, std::abs(p.y - edge)};
        }
        case FillMethod::Radial: {
            // Clockwise from straight up, in the rectangle's own 0..1 square, as the sweep is laid out.
            const Vec2 n{(p.x - r.center().x) / (r.width / 2), (p.y - r.center().y) / (r.height / 2)};
            // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up
            // and makes angles grow clockwise. A point to the right gives 90; one to the left
            // gives -90, which the next line turns into 270.
            float degrees = std::atan2(n.x, n.y) * 180.0f / 3.14159265f;
            if (degrees < 0) degrees += 360;
            const float edge = amount * 360;
            // A sweep has two edges, the moving one and the fixed start at straight up. The start
            // is met from both sides, at 0 and at 360 degrees, so the distance to each counts.
            const float margin = std::min({std::abs(degrees - edge), degrees, 360 - degrees});
            // Close to the centre a single pixel spans many degrees, so the angle says little
            // there; a margin of zero makes the caller skip those points.
            return {degrees < edge, n.length() < 0.05f ? 0.0f : margin};
        }
    }
    return {};
}

class UiFill : public UiPicture, public ::testing::WithParamInterface<FillCase> {};

// Two checks work together: the share of lit pixels catches a wrong amount, and the pixel-by-pixel
// comparison catches the right amount in the wrong place.
TEST_P(UiFill, CoversItsShareOfTheRectangleFromWhereItStarts) {
    const auto& c = GetParam();
    // Wider and taller by different lengths on purpose of the sweep's layout: in a rectangle that
    // is not square, angles measured in pixels differ from angles measured in the 0..1 square.
    const Rect r{240, 560, 600, 800};
    UiImage& fill = image("fill", r, Color::bytes(0, 255, 0));
    fill.fillMethod = c.method;
    fill.fillAmount = c.amount;
    const Picture p = capture();

    int lit = 0, wrong = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            // A blended edge pixel counts as lit once it is more than half green.
            const bool on = p.at(x, y).g > 128;
            lit += on;
            // Half a pixel is added so that the model is asked about the pixel's centre, not its
            // corner.
            const Expected e = expectedAt(c, r, {float(x) + 0.5f, float(y) + 0.5f});
            // Points within 2 pixels of a straight edge, or 2 degrees of a sweep's, may fall
            // either way and are not judged.
            if (e.margin > 2 && on != e.lit) ++wrong;
        }
    // The rectangle has 480,000 pixels, so the tolerance allows about 1,920 of them to differ, for
    // the jagged edge of a sweep.
    EXPECT_NEAR(float(lit) / (r.width * r.height), c.share, 0.004);
    EXPECT_EQ(wrong, 0);
    for (Vec2 outside : {Vec2{r.x - 3, r.center().y}, Vec2{r.x + r.width + 3, r.center().y},
                         Vec2{r.center().x, r.y - 3}, Vec2{r.center().x, r.y + r.height + 3}})
        EXPECT_EQ(p.at(outside), black) << "nothing outside the rectangle";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiFill,
    ::testing::Values(FillCase{"horizontal_half", FillMethod::Horizontal, 0.5f, 0.5f},
                      FillCase{"horizontal_fifth", FillMethod::Horizontal, 0.2f, 0.2f},
                      FillCase{"vertical_half", FillMethod::Vertical, 0.5f, 0.5f},
                      FillCase{"vertical_most", FillMethod::Vertical, 0.85f, 0.85f},
                      FillCase{"radial_eighth", FillMethod::Radial, 0.125f, 0.125f},
                      FillCase{"radial_quarter", FillMethod::Radial, 0.25f, 0.25f},
                      FillCase{"radial_three_eighths", FillMethod::Radial, 0.375f, 0.375f},
                      FillCase{"radial_half", FillMethod::Radial, 0.5f, 0.5f},
                      FillCase{"radial_three_quarters", FillMethod::Radial, 0.75f, 0.75f},
                      FillCase{"radial_past_the_last_corner", FillMethod::Radial, 0.9f, 1 - 0.0908f},
                      FillCase{"radial_full", FillMethod::Radial, 1, 1},
                      FillCase{"empty", FillMethod::Horizontal, 0, 0},
                      FillCase{"above_one_is_full", FillMethod::Vertical, 1.5f, 1},
                      FillCase{"below_zero_is_empty", FillMethod::Radial, -0.2f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A half-filled picture has to crop its art, not squeeze it in. Squeezed into the left half,
// halves.svg would turn blue from 0.25 onwards, so the red sample at 0.45 tells the two apart.
TEST_F(UiPicture, AFilledPictureShowsItsOwnPartOfTheArtNotASquashedWhole) {
    struct Case {
        const char* name;
        const char* art;
        Color colour;
        FillMethod method;
        float amount;
        std::vector<std::pair<Vec2, Rgb>> samples;  // 0..1 of the rectangle
    };
    // halves.svg is red on its left half and blue on its right; square.svg is white.
    const Case cases[] = {
        {"left half of the art", "test/halves.svg", Color::white, FillMethod::Horizontal, 0.5f,
         {{{0.1f, 0.5f}, red}, {{0.45f, 0.5f}, red}, {{0.55f, 0.5f}, black}, {{0.9f, 0.5f}, black}}},
        {"lower half of the art", "test/halves.svg", Color::white, FillMethod::Vertical, 0.5f,
         {{{0.25f, 0.25f}, red}, {{0.75f, 0.25f}, blue}, {{0.25f, 0.75f}, black}, {{0.75f, 0.75f}, black}}},
        {"sweep over the right half", "test/halves.svg", Color::white, FillMethod::Radial, 0.5f,
         {{{0.75f, 0.8f}, blue}, {{0.75f, 0.2f}, blue}, {{0.25f, 0.8f}, black}, {{0.25f, 0.2f}, black}}},
        {"sweep on into the lower left", "test/halves.svg", Color::white, FillMethod::Radial, 0.75f,
         {{{0.25f, 0.2f}, red}, {{0.75f, 0.2f}, blue}, {{0.25f, 0.8f}, black}}},
        {"tinted sweep", "test/square.svg", Color::bytes(0, 255, 0), FillMethod::Radial, 0.5f,
         {{{0.75f, 0.5f}, green}, {{0.25f, 0.5f}, black}}},
        {"missing art sweeps as a placeholder", "test/missing.svg", Color::white, FillMethod::Radial, 0.5f,
         {{{0.75f, 0.5f}, {255, 0, 255}}, {{0.25f, 0.5f}, black}}},
    };
    const Rect r{140, 460, 800, 400};
    // One image serves all the cases, so the loop sets art, colour, method and amount every time
    // and nothing carries over from the case before.
    UiImage& picture = image("picture", r, Color::white);
    for (const auto& c : cases) {
        picture.setArt(c.art);
        picture.color = c.colour;
        picture.fillMethod = c.method;
        picture.fillAmount = c.amount;
        const Picture p = capture();
        // Sample points are shares of the rectangle from its lower-left corner: {0.25, 0.25} reads
        // the pixel at x = 140 + 200 and y = 460 + 100.
        for (const auto& [at, colour] : c.samples)
            EXPECT_LE(p.at(Vec2{r.x + at.x * r.width, r.y + at.y * r.height}).distance(colour), 3)
                << c.name << " at " << at.x << ", " << at.y;
    }
}

TEST_F(UiPicture, ASweepShowsTheVeryPixelsOfTheWholePictureWhereItCovers) {
    // ball.svg is lit from its upper left, so a picture turned or mirrored in the sweep would not match.
    const Rect r{140, 460, 800, 800};
    UiImage& picture = image("picture", r, Color::white);
    picture.setArt("test/ball.svg");
    picture.fillMethod = FillMethod::Radial;
    // Captured before fillAmount is touched, so the reference is the picture at the amount a new
    // image starts with.
    const Picture whole = capture();
    picture.fillAmount = 0.75f;
    const Picture swept = capture();
    // Samples over the right half and the lower left, short of the ball's outline where a pixel's shift shows.
    int compared = 0;
    for (float y = 0.1f; y < 1; y += 0.1f)
        for (float x = 0.1f; x < 1; x += 0.1f) {
            // The edges of a 0.75 sweep run from the centre straight up and straight left. Points
            // close to them may be blended with the background, so the middle column and the left
            // half of the middle row are left out.
            const bool nearAnEdgeOfTheSweep = std::abs(x - 0.5f) < 0.05f || (x < 0.5f && std::abs(y - 0.5f) < 0.05f);
            // The upper left quarter is the part this sweep leaves empty, so there is nothing to
            // compare there.
            if ((x < 0.5f && y > 0.5f) || nearAnEdgeOfTheSweep || Vec2{x - 0.5f, y - 0.5f}.length() > 0.42f) continue;
            const Vec2 at{r.x + x * r.width, r.y + y * r.height};
            EXPECT_LE(swept.at(at).distance(whole.at(at)), 4) << x << ", " << y;
            ++compared;
        }
    // Guards against a filter that skips everything and lets the test pass on nothing. Of the 81
    // grid points 34 remain: 24 in the right half and 10 in the lower left.
    EXPECT_GT(compared, 30);
}

TEST_F(UiPicture, ASweepDrawnStraightOntoTheTargetLooksAsTheRenderersOwnAndAllocatesNothing) {
    // A translucent colour over a backdrop differs from the renderer's own triangles, if at all, only along
    // the sweep's two edges. (A picture's sweep shows the whole picture's very pixels: tested above; the
    // renderer's own sampling puts it a row off.)
    image("backdrop", {0, 0, 1080, 1920}, Color::bytes(30, 40, 90));
    const Rect r{140, 460, 400, 400};
    UiImage& plain = image("plain", r, Color::bytes(0, 255, 0, 140));
    UiImage& art = image("art", {r.x + 450, r.y, 400, 400}, Color::bytes(240, 140, 60));
    art.setArt("test/ball.svg");
    for (UiImage* sweep : {&plain, &art}) sweep->fillMethod = FillMethod::Radial;
    for (const float amount : {0.1f, 0.3f, 0.5f, 0.62f, 0.9f}) {
        plain.fillAmount = art.fillAmount = amount;
        // Both captures show the same scene and differ only in this switch, so any difference
        // comes from the way the sweep is drawn. The switch is left on afterwards, and the
        // allocation count below measures the direct path.
        runtime->renderer.setDirectBlits(false);
        const Picture own = capture();
        runtime->renderer.setDirectBlits(true);
        const Picture direct = capture();
        int differing = 0;
        // Only the plain sweep's rectangle is compared, with 2 more pixels on each side so that
        // paint spilling over the border is counted too.
        for (int y = int(r.y) - 2; y < int(r.y + r.height) + 2; ++y)
            for (int x = int(r.x) - 2; x < int(r.x + r.width) + 2; ++x)
                differing += direct.at(x, y).distance(own.at(x, y)) > 3;
        // Allows 800 of the 163,216 pixels compared, about two for each of the rectangle's 400
        // columns, which is room for the two edges but not for a wrong area.
        EXPECT_LE(differing, 2 * int(r.width)) << "sweep " << amount;

        runtime->renderer.setAlwaysDraw(true);
        // One drawn frame goes first, so that buffers growing for the new amount do so before the
        // count starts.
        frames(1);
        const std::size_t before = bench::heapAllocations();
        frames(1);
        EXPECT_EQ(bench::heapAllocations() - before, 0u) << "a drawn frame with two sweeps, " << amount;
        // Switched back because the next amount begins with captures again.
        runtime->renderer.setAlwaysDraw(false);
    }
}

// ---- looks -----------------------------------------------------------------------------------------

double meanBrightness(const Picture& p, const Rect& r) {
    // Averages every second pixel each way, 4 pixels in from the border so that edges do not weigh
    // in. A 400 by 200 rectangle gives 196 * 96 = 18,816 samples. The rectangle must be more than
    // 8 pixels wide and high, or there is no sample to divide by.
    double sum = 0;
    int n = 0;
    for (int y = int(r.y) + 4; y < int(r.y + r.height) - 4; y += 2)
        for (int x = int(r.x) + 4; x < int(r.x + r.width) - 4; x += 2, ++n) {
            const Rgb c = p.at(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / n;
}

TEST_F(UiPicture, AnUnusableButtonLooksDimmedAndAHeldOneLooksPressed) {
    const Rect usableAt{100, 1400, 400, 200}, unusableAt{580, 1400, 400, 200}, heldAt{100, 1000, 400, 200};
    for (const Rect& r : {usableAt, unusableAt, heldAt})
        image("button", r, Color::bytes(90, 200, 255)).gameObject().addComponent<UiButton>();
    // The index below relies on findAll listing the buttons in the order they were made: usable,
    // unusable, held.
    std::vector<UiButton*> buttons;
    world().findAll(buttons);
    ASSERT_EQ(buttons.size(), 3u);
    buttons[1]->setInteractable(false);
    // No release follows, so the button is still held down when the capture's frame is drawn.
    runtime->input.inject({PointerEvent::Kind::Press, heldAt.center()});
    const Picture p = capture();

    const double usable = meanBrightness(p, usableAt), unusable = meanBrightness(p, unusableAt),
                 held = meanBrightness(p, heldAt);
    // The image's own colour averages (90 + 200 + 255) / 3, about 182. This absolute floor shows
    // that the button was drawn at all; the checks after it are only relative.
    EXPECT_GT(usable, 130);
    EXPECT_LT(unusable, usable * 0.7) << "dimmed";
    EXPECT_LT(held, usable * 0.9) << "pressed";
    EXPECT_GT(held, unusable) << "a pressed button still looks usable";
}

// ---- text ------------------------------------------------------------------------------------------

struct Ink {
    int count = 0;
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    // The 1 makes up for the inclusive right side: pixels 10 to 19 cover 10 to 20, and their
    // middle is (10 + 19 + 1) / 2 = 15.
    float middleX() const { return float(left + right + 1) / 2; }
    float middleY() const { return float(bottom + top + 1) / 2; }
};
Ink inkOf(const Picture& p) {
    // Scans the whole screen, not just the label's box, so text that runs out of its box widens
    // the result and is caught. It also means that the scene may hold nothing else brighter than
    // the threshold.
    Ink ink;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).brightest() > 96) {
                ++ink.count;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
            }
    return ink;
}

TEST_F(UiPicture, ALabelsTextLiesInItsRectangleAlignedAsAsked) {
    struct Case {
        TextAlign align;
        float scale;  // of its parent
    };
    // The half-scale case has to stay behind those of scale 1, as it is measured against the text
    // height they record.
    const Case cases[] = {
        {TextAlign::Left, 1}, {TextAlign::Centre, 1}, {TextAlign::Right, 1}, {TextAlign::Centre, 0.5f}};
    const Rect r{100, 800, 880, 200};
    GameObject& parent = placed("parent", {0, 0, 1080, 1920});
    UiLabel& label = placed("label", r, &parent).addComponent<UiLabel>();
    label.setText("Score 120");
    label.setSize(100);
    float fullHeight = 0;
    for (const auto& c : cases) {
        label.setAlign(c.align);
        parent.transform().setLocalScale({c.scale, c.scale});
        // Read after the parent's scale is set, because the label's place on the screen follows
        // it.
        const Rect shown = label.getComponent<UiRect>()->screenRect();
        const Ink ink = inkOf(capture());
        const std::string what = "align " + std::to_string(int(c.align)) + " scale " + std::to_string(c.scale);
        ASSERT_GT(ink.count, 500) << what;
        EXPECT_GE(ink.left, shown.x) << what;
        EXPECT_LE(ink.right + 1, shown.x + shown.width) << what;
        EXPECT_GE(ink.bottom, shown.y) << what;
        EXPECT_LE(ink.top + 1, shown.y + shown.height) << what;
        EXPECT_NEAR(ink.middleY(), shown.center().y, 12 * c.scale) << what;
        // One number for all alignments, zero when the text sits exactly where asked: the gap to
        // the left side, the gap to the right side, or the offset between the two middles.
        const float along = c.align == TextAlign::Left     ? float(ink.left) - shown.x
                            : c.align == TextAlign::Right ? shown.x + shown.width - float(ink.right + 1)
                                                          : ink.middleX() - shown.center().x;
        EXPECT_NEAR(along, 0, 10 * c.scale) << what << ": where the alignment puts it";
        const float height = float(ink.top + 1 - ink.bottom);
        if (c.scale == 1) fullHeight = height;
        // At scale 1 the height is compared with itself and holds. At 0.5 it is the real test:
        // text 70 pixels high at full scale has to come out at 35, give or take 3.
        EXPECT_NEAR(height, fullHeight * c.scale, 3) << what << ": text grows with its rectangle";
    }
}

TEST_F(UiPicture, ALabelMakesItsTextureOnlyWhenItsTextChanges) {
    UiLabel& label = placed("label", {100, 800, 880, 200}).addComponent<UiLabel>();
    label.setText("Best");
    // Without this the frames below might not be drawn, and a label that makes its texture on
    // every draw would go unnoticed.
    runtime->renderer.setAlwaysDraw(true);
    frames(5);
    EXPECT_EQ(label.rebuilds(), 1);
    // Setting the same words again must not count as a change.
    label.setText("Best");
    frames(2);
    EXPECT_EQ(label.rebuilds(), 1);
    label.setText("Best!");
    frames(2);
    EXPECT_EQ(label.rebuilds(), 2);
}

// A number from the digit strip, a number after words, words, and texts too long even at half their size:
// the ink stays inside the box in every alignment, and what shrank is still as tall as half its size.
TEST_F(UiPicture, ATextWiderThanItsBoxShrinksThenIsCutShortAndNeverRunsPast) {
    struct Case {
        const char* text;
        float boxWidth;
        bool cut;
    };
    const Case cases[] = {
        {"2147483647", 420, false},
        {"Best: 2147483647", 520, false},
        {"interval 0.1182 s \u2192 0.1164 s", 800, false},
        {"9223372036854775807", 300, true},
        {"Community page coming soon", 200, true},
    };
    const float size = 100;
    UiLabel& label = placed("label", {200, 900, 100, 160}).addComponent<UiLabel>();
    for (const Case& c : cases)
        for (const TextAlign align : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
            const std::string what = std::string(c.text) + ", align " + std::to_string(int(align));
            const Rect r{200, 900, c.boxWidth, 160};
            // The box takes each case's width here; the 100 given when the label was made is only
            // a start.
            label.getComponent<UiRect>()->sizeDelta = r.size();
            label.setText(c.text);
            label.setSize(size);
            label.setAlign(align);
            // Checks the case itself: text that fits at full size would never have to shrink and
            // would prove nothing.
            ASSERT_GT(label.textWidth(), r.width) << what << ": too wide at its size";
            const Text::Shown shown = label.shown();
            const Ink ink = inkOf(capture());
            ASSERT_GT(ink.count, 300) << what;
            EXPECT_GE(ink.left, r.x) << what;
            EXPECT_LE(ink.right + 1, r.x + r.width) << what;
            EXPECT_LE(shown.width, r.width) << what;
            // Glyphs fill only part of their font size, so 0.7 of it is asked for: with a smallest
            // share of one half, 35 pixels at size 100.
            EXPECT_GE(float(ink.top + 1 - ink.bottom), size * Text::smallestShare * 0.7f) << what << ": readable";
            // Text that was cut ends in an ellipsis; text that only shrank keeps its own ending.
            EXPECT_EQ(shown.text.ends_with("\u2026"), c.cut) << what;
            // Cutting is the last resort, so a cut text must already stand at the smallest size.
            // For the others this compares the size with itself, and the next line asks that they
            // shrank.
            EXPECT_EQ(shown.size, c.cut ? size * Text::smallestShare : shown.size) << what;
            EXPECT_LT(shown.size, size) << what;
        }
}

// A number that had to shrink is still drawn from the digit strip: changing it every frame makes no texture
// and allocates nothing once the strip of its size is made.
TEST_F(UiPicture, AShrunkNumberChangingEveryFrameStaysOnTheDigitStrip) {
    UiLabel& label = placed("label", {100, 900, 450, 120}).addComponent<UiLabel>();
    label.setSize(100);
    runtime->renderer.setAlwaysDraw(true);
    // Ten digits, and still ten after 30 steps, so the number's length does not change during the
    // count.
    long long value = 1'000'000'000;
    label.setNumber(value);
    // The strip for the shrunken size is made in these frames, before allocations are counted.
    frames(2);
    ASSERT_LT(label.shown().size, 100) << "shrunk";
    const std::size_t before = bench::heapAllocations();
    for (int frame = 0; frame < 30; ++frame) {
        label.setNumber(++value);
        frames(1);
    }
    EXPECT_EQ(bench::heapAllocations() - before, 0u);
    // No texture of the label's own was ever made, neither for the first number nor for those
    // after it.
    EXPECT_EQ(label.rebuilds(), 0);
    EXPECT_LE(label.shown().width, 450);
}

// ---- what is drawn, and over what ------------------------------------------------------------------

TEST_F(UiPicture, ShownElementsDrawOverTheWorldInHierarchyOrder) {
    sprite("test/square.svg", {0, 0}, Color::bytes(255, 255, 0));  // the middle of the screen, in the world
    GameObject& root = placed("root", {0, 0, 1080, 1920});
    UiImage& panel = image("panel", {340, 760, 400, 400}, Color::bytes(255, 0, 0), &root);
    // Its corner counts from the panel's, so it covers x 590 to 690 and y 800 to 900. The later
    // sibling overlaps it between y 800 and 860, which is where the third sample looks.
    image("child", {250, 40, 100, 100}, Color::bytes(0, 0, 255), &panel.gameObject());
    image("later sibling", {600, 760, 300, 100}, Color::bytes(0, 255, 0), &root);
    UiImage& hidden = image("hidden", {340, 1200, 200, 200}, Color::white, &root);
    // Two ways of not being shown are covered: this one turns off the whole object, the next only
    // its image component.
    hidden.gameObject().setActive(false);
    UiImage& off = image("off", {600, 1200, 200, 200}, Color::white, &root);
    off.setEnabled(false);
    // Made after root and without a parent, so creation order alone would put it on top; the
    // sorting order has to win.
    image("underlay", {0, 0, 1080, 300}, Color::white).getComponent<UiRect>()->sortingOrder = -1;
    image("top strip", {0, 100, 1080, 100}, Color::bytes(0, 0, 255), &root);

    const Picture p = capture();
    EXPECT_EQ(p.at(540, 960), red) << "the interface over the world";
    EXPECT_EQ(p.at(620, 880), blue) << "a child over its parent";
    EXPECT_EQ(p.at(650, 830), green) << "a later sibling over an earlier one's child";
    EXPECT_EQ(p.at(720, 800), green) << "and over the earlier one";
    EXPECT_EQ(p.at(440, 1300), black) << "hidden";
    EXPECT_EQ(p.at(700, 1300), black) << "disabled";
    EXPECT_EQ(p.at(540, 150), blue) << "a root of lower sorting order under one made before it";
    // Above the strip, which ends at y 200, the underlay shows through. This proves that it was
    // drawn and merely lies below.
    EXPECT_EQ(p.at(540, 250), (Rgb{255, 255, 255}));
}

TEST_F(UiPicture, ARawImageStretchesItsTextureTintedAndShowsNothingWithout) {
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(pixels, nullptr);
    auto* texels = static_cast<std::uint32_t*>(pixels->pixels);
    // SDL_MapRGBA packs the bytes as the surface's format asks. With a single row, both texels lie
    // next to each other whatever the pitch.
    texels[0] = SDL_MapRGBA(pixels->format, 255, 0, 0, 255);
    texels[1] = SDL_MapRGBA(pixels->format, 0, 0, 255, 255);
    UiRawImage& raw = placed("shot", {100, 100, 800, 400}).addComponent<UiRawImage>();
    raw.texture = Texture::fromSurface(runtime->renderer.sdlRenderer(), pixels);
    ASSERT_TRUE(raw.texture);
    raw.color = Color::bytes(255, 255, 255, 128);
    Picture p = capture();
    // Half-transparent over black, 255 * 128 / 255 leaves 128. The samples at x 150 and 850 stay
    // far from the seam at 500, where stretching may mix the two colours.
    EXPECT_LE(p.at(150, 300).distance({128, 0, 0}), 2);
    EXPECT_LE(p.at(850, 300).distance({0, 0, 128}), 2);

    raw.texture.reset();
    p = capture();
    EXPECT_EQ(p.at(150, 300), black);
}

TEST_F(UiPicture, AnAnimatorFadesAnImage) {
    UiImage& i = image("fading", {100, 100, 400, 400}, Color::white);
    auto& animator = i.gameObject().addComponent<Animator>();
    // One track of two keys, each a time and a value: opaque at 0 seconds, transparent at 1.
    animator.addClip({"fade", {{AnimatedProperty::Alpha, {{0, 1}, {1, 0}}}}});
    animator.play("fade");
    frames(29);
    const Picture p = capture();  // half a second in
    // The capture draws the 30th frame. Each frame takes about 255 / 60 = 4 levels off, so the
    // tolerance of 6 forgives one frame more or less but not two.
    EXPECT_NEAR(p.at(300, 300).r, 128, 6);
}

TEST_F(UiPicture, AGraphicWithoutARectangleIsLoggedOnceAndNotDrawn) {
    // Has to exist before the first frame, or the message would be missed.
    Log::Capture log;
    GameObject& o = world().create("loose");
    o.addComponent<UiImage>();
    capture();
    // The second frame meets the same object again; the message must not be repeated.
    capture();
    EXPECT_EQ(log.count("user-interface graphic on 'loose' has no UiRect; not drawn"), 1);
}

}  // namespace
}  // namespace nf
