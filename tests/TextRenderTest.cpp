/*
 * Draws labels and screen text, captures the frame and measures the lit pixels, so placement,
 * likeness and colour are judged by what reaches the picture. inkOf() reduces a capture to a count
 * and a box, which is compared with the label's own bounds or with an anchor in pixels. Digit
 * drawing is checked by showing one text twice in the same picture and comparing the two regions.
 * The last test looks at no pixels: it takes a single label through an ordered list of changes and
 * compares the running rebuild total after each step.
 */
#include <functional>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Text.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

using test::Picture;
using test::Rgb;

// Lit pixels of a picture: how many, and the box around them in screen pixels.
struct Ink {
    int count = 0;
    // The box starts inside out, so the first lit pixel sets all four sides. With no lit pixel it
    // stays that way, and its sides mean nothing.
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    // The right and top sides are inclusive, hence the + 1: lit columns 10 to 13 give (13 + 10 +
    // 1) / 2 = 12, the line between columns 11 and 12.
    Vec2 middle() const { return {float(left + right + 1) / 2, float(bottom + top + 1) / 2}; }
};
Ink inkOf(const Picture& p, int threshold = 64) {
    Ink ink;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).brightest() > threshold) {
                ++ink.count;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
            }
    return ink;
}

struct LabelCase {
    const char* name;
    const char* text;
    TextAlign align;
    FontFace face;
    float rotation;
    bool digitsCentred;  // single-line digits, upright: their ink is centred on the anchor's height
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

class RenderTextLabel : public test::RenderScene, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RenderTextLabel, InkLiesInsideTheBoundsAndSpansThem) {
    const auto& c = GetParam();
    const Vec2 at{0.5f, -1};
    TextLabel& l = label(c.text, at, 0.8f);
    l.setAlign(c.align);
    l.setFace(c.face);
    l.transform().setRotation(c.rotation);
    const Rect b = screenRectOf(l.bounds());
    const Ink ink = inkOf(capture());

    // This has to come first and be fatal: an empty picture leaves left and bottom at 1 << 20 and
    // right and top at -1, and those values would pass all four bounds checks below.
    ASSERT_GT(ink.count, 200);
    const float slack = 2;
    EXPECT_GE(ink.left, b.x - slack);
    EXPECT_LE(ink.right + 1, b.x + b.width + slack);
    EXPECT_GE(ink.bottom, b.y - slack);
    EXPECT_LE(ink.top + 1, b.y + b.height + slack);
    // Along the line the glyphs fill the box but for their side bearings.
    if (c.rotation == 0) {
        EXPECT_GT(float(ink.right + 1 - ink.left) / b.width, 0.85f);
    } else if (c.rotation == 90) {
        // At 90 degrees the line runs up the screen, so its length is the box's height. The case
        // at -30 degrees gets no such check, as a slanted line leaves the corners of its upright
        // box empty.
        EXPECT_GT(float(ink.top + 1 - ink.bottom) / b.height, 0.85f);
    }
    if (c.digitsCentred) {
        const Vec2 anchor = screenOf(at);
        EXPECT_NEAR(ink.middle().y, anchor.y, 2.5);
        // A right-aligned number ends at the anchor, so its middle says nothing about x; there the
        // height alone is compared.
        if (c.align == TextAlign::Centre) {
            EXPECT_NEAR(ink.middle().x, anchor.x, 3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTextLabel,
    ::testing::Values(LabelCase{"number_centred", "8080", TextAlign::Centre, FontFace::Bold, 0, true},
                      LabelCase{"negative_number_right", "-56", TextAlign::Right, FontFace::Bold, 0, true},
                      LabelCase{"number_turned", "907", TextAlign::Centre, FontFace::Bold, 90, false},
                      LabelCase{"word_left", "Hello", TextAlign::Left, FontFace::Regular, 0, false},
                      LabelCase{"word_with_descender_right", "Wing", TextAlign::Right, FontFace::Regular, 0, false},
                      LabelCase{"two_lines", "Two\nlines", TextAlign::Centre, FontFace::Regular, 0, false},
                      LabelCase{"word_turned", "Turn", TextAlign::Left, FontFace::Bold, -30, false}),
    [](const auto& info) { return std::string(info.param.name); });

class RenderText : public test::RenderScene {};

TEST_F(RenderText, NumbersFromTheDigitStripMatchTheSameTextRenderedWhole) {
    // A plain number, a count-down and a number after words (whose words are a texture of their own), drawn
    // from the strip; the same text with a space after it is not covered by the strip and is rendered as one line.
    // Left aligned at anchors exactly 768 pixels apart, their glyphs land on the same pixels, give or take the
    // sub-pixel placement the font engine uses inside a line.
    for (const std::string text : {"1234", "Best: 483", "5:07:30"}) {
        SCOPED_TRACE(text);
        std::vector<GameObject*> labels;
        for (const std::string& shown : {text + " ", text}) {
            // The strip text goes four units above the whole one. That distance is the 768 pixels
            // subtracted below, so the two numbers must change together.
            TextLabel& l = label(shown, {-2, shown == text ? 2.0f : -2.0f}, 0.8f);
            l.setAlign(TextAlign::Left);
            l.setFace(FontFace::Bold);
            labels.push_back(&l.gameObject());
        }
        const Picture p = capture();
        const Vec2 strip = screenOf({-2, 2});
        int lit = 0, worst = 0;
        long inkStrip = 0, inkWhole = 0;
        for (int y = int(strip.y) - 100; y < int(strip.y) + 100; ++y)
            for (int x = int(strip.x) - 20; x < int(strip.x) + 620; ++x) {
                const Rgb a = p.at(x, y);
                int nearest = 255;
                // The closest of three neighbours in the lower text counts, which forgives a
                // sideways shift of one pixel but none in height.
                for (int dx = -1; dx <= 1; ++dx) nearest = std::min(nearest, a.distance(p.at(x + dx, y - 768)));
                lit += a.brightest() > 64;
                worst = std::max(worst, nearest);
                // The search above asks whether a strip pixel has a match below, so a thin line
                // lit only in the lower text could slip through. The totals include such ink.
                inkStrip += a.r;
                inkWhole += p.at(x, y - 768).r;
            }
        // Two blank regions would agree perfectly, so enough lit pixels are demanded before the
        // likeness means anything.
        EXPECT_GT(lit, 1000);
        EXPECT_LE(worst, 96);
        EXPECT_NEAR(double(inkStrip), double(inkWhole), 0.01 * double(inkWhole));
        // The next text uses the same two anchors and would otherwise be drawn over these labels.
        for (GameObject* o : labels) world().destroyImmediate(*o);
    }
}

TEST_F(RenderText, ColourIsAppliedWhileDrawingWithoutANewTexture) {
    TextLabel& l = label("Hi", {0, 0}, 1);
    struct Case {
        Color colour;
        Rgb brightest;
    };
    for (const Case& c : {Case{Color::bytes(255, 0, 0), {255, 0, 0}}, Case{Color::bytes(0, 200, 0), {0, 200, 0}}}) {
        l.color = c.colour;
        const Picture p = capture();
        Rgb seen;
        // The window lies around the screen's middle, where the label is. Its brightest pixel
        // stands for one fully covered by a glyph, with no background mixed in.
        for (int y = 860; y < 1060; ++y)
            for (int x = 400; x < 680; ++x)
                if (p.at(x, y).brightest() > seen.brightest()) seen = p.at(x, y);
        EXPECT_LE(seen.distance(c.brightest), 2);
    }
    EXPECT_EQ(l.rebuilds(), 1);
}

TEST_F(RenderText, ScreenTextIsCentredOnItsAnchor) {
    Text score;
    score.setText("2048");
    score.setFace(FontFace::Bold);
    score.setSize(120);
    const Vec2 anchor{540, 1500};
    // The pass holds `score` and `anchor` by reference and runs during capture(), so both must
    // outlive that call.
    runtime->renderer.addUiPass(0, [&](Renderer& r) { r.drawText(score, anchor, Color::white); });
    const Ink ink = inkOf(capture());
    ASSERT_GT(ink.count, 200);
    EXPECT_NEAR(ink.middle().x, anchor.x, 3);
    EXPECT_NEAR(ink.middle().y, anchor.y, 2.5);
    EXPECT_NEAR(float(ink.right + 1 - ink.left), score.box(120).width, 0.1f * score.box(120).width);
}

TEST_F(RenderText, ALabelRebuildsItsTextureOnlyWhenWhatItShowsChanges) {
    struct Step {
        const char* what;
        std::function<void(TextLabel&, int frame)> change;
        int frames;
        bool drawn;
        int rebuilds;  // in total, after the step
    };
    // Wraps a change so that it happens on the step's first frame only; steps without it repeat
    // their change on each frame.
    auto once = [](auto f) { return [f](TextLabel& l, int frame) { if (frame == 0) f(l); }; };
    // The steps share one label and the totals run on, so a step put in or moved shifts the
    // numbers after it. For example, "Best: 0" to "Best: 19" raises the total once, from 2 to 3,
    // for the words; the changing digits add nothing.
    const Step steps[] = {
        {"undrawn headless frames, made ready with the new label", once([](TextLabel& l) { l.setText("Hello"); }), 5,
         false, 1},
        {"first drawn frames", once([](TextLabel&) {}), 3, true, 1},
        {"the same text again", [](TextLabel& l, int) { l.setText("Hello"); }, 3, true, 1},
        {"new text", once([](TextLabel& l) { l.setText("World"); }), 3, true, 2},
        {"a number on every frame", [](TextLabel& l, int frame) { l.setNumber(100 + frame); }, 20, true, 2},
        {"a number after the same words on every frame",
         [](TextLabel& l, int frame) { l.setText("Best: " + std::to_string(frame)); }, 20, true, 3},
        {"a number after other words", once([](TextLabel& l) { l.setText("Score: 7"); }), 3, true, 4},
        {"a count-down on every frame", [](TextLabel& l, int frame) { l.setText("0:1:" + std::to_string(frame)); }, 20,
         true, 4},
        {"back to words", once([](TextLabel& l) { l.setText("Hello"); }), 3, true, 5},
        {"colour", once([](TextLabel& l) { l.color = Color::bytes(0, 0, 255); }), 3, true, 5},
        {"size", once([](TextLabel& l) { l.setSize(0.6f); }), 3, true, 6},
        {"face", once([](TextLabel& l) { l.setFace(FontFace::Bold); }), 3, true, 7},
        {"alignment of one line", once([](TextLabel& l) { l.setAlign(TextAlign::Left); }), 3, true, 7},
        {"two lines", once([](TextLabel& l) { l.setText("a\nb"); }), 3, true, 8},
        {"alignment of two lines", once([](TextLabel& l) { l.setAlign(TextAlign::Right); }), 3, true, 9},
        {"moving", [](TextLabel& l, int frame) { l.transform().setPosition({0.01f * float(frame), 0}); }, 5, true, 9},
    };
    TextLabel& l = label("", {0, 0}, 0.5f);
    for (const auto& step : steps) {
        runtime->renderer.setAlwaysDraw(step.drawn);
        for (int f = 0; f < step.frames; ++f) {
            // The change comes before the frame, so that frame already has to show it.
            step.change(l, f);
            frames(1);
        }
        EXPECT_EQ(l.rebuilds(), step.rebuilds) << step.what;
    }
}

}  // namespace
}  // namespace nf
