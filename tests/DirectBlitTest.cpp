// Plain copies and translucent fills drawn straight onto the software renderer's target: the exact blend,
// only inside the copy and the clip, and the whole picture within a step or three of the renderer's own.
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/AlphaRuns.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/ui/UiImage.h"
#include "tests/RenderFixture.h"

namespace nf {
namespace {

using test::Picture;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::uint32_t& pixel(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}
int channel(std::uint32_t p, int shift) { return int((p >> shift) & 0xff); }

// Rows of a picture by alpha: '.' transparent, 'o' opaque, digits translucent (1 = 25, ... 9 = 225). Long
// opaque stretches, short ones inside soft edges, narrow and wide gaps, runs shorter and longer than four,
// and a long soft stretch.
const std::vector<std::string> alphaRows = {
    "..1234oooooooooooooooooooooo4321....oo..",
    "o.o.o.o.5o5o5o5o5o5.............9999999o",
    "........................................",
    "oooooooooooooooooooooooooooooooooooooooo",
    "19..28..37..46oooooooooooooooooooo..55.1",
    "123456789987654321.....55555555555555555",
};

Surface makePicture() {
    const int w = int(alphaRows[0].size()), h = int(alphaRows.size());
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = alphaRows[std::size_t(y)][std::size_t(x)];
            const std::uint32_t a = c == '.' ? 0 : c == 'o' ? 255 : std::uint32_t(c - '0') * 25;
            pixel(*s, x, y) = a << 24 | std::uint32_t(37 * x % 256) << 16 | std::uint32_t(90 + 29 * y) << 8 |
                              std::uint32_t(255 - 6 * x);
        }
    return s;
}

Surface makeTarget(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixel(*s, x, y) = std::uint32_t(200 - 3 * x) << 16 | std::uint32_t(40 + 7 * y) << 8 | std::uint32_t(5 * x);
    return s;
}

// The straight-alpha blend worked out plainly: source * a + target * (255 - a) over 255, rounded. Tinted, as
// the renderer's modulated copies do it: channels (alpha too) times the tint's over 255, then source * a over
// 255 plus target * (255 - a) over 255, every division rounded down.
std::uint32_t expectedBlend(std::uint32_t s, std::uint32_t d, std::uint32_t tint) {
    const bool tinted = tint != AlphaRuns::untinted;
    const int a = channel(s, 24) * channel(tint, 24) / 255;
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int c = channel(s, shift) * channel(tint, shift) / 255, under = channel(d, shift);
        const long v = tinted ? c * a / 255 + under * (255 - a) / 255 : std::lround((c * a + under * (255 - a)) / 255.0);
        out |= std::uint32_t(v) << shift;
    }
    return out;
}

struct BlitCase {
    const char* name;
    SDL_Rect from;  // part of the picture
    int x, y;       // where its top-left lands
    SDL_Rect clip;
    std::uint32_t tint;
};
void PrintTo(const BlitCase& c, std::ostream* out) { *out << c.name; }

class DirectBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(DirectBlit, BlendsEveryPixelOfTheCopyInsideTheClipAndNothingElse) {
    const BlitCase& c = GetParam();
    Surface picture = makePicture();
    Surface target = makeTarget(48, 12), before = makeTarget(48, 12);
    AlphaRuns(*picture).blit(*picture, c.from, *target, c.x, c.y, c.clip, c.tint);
    int blended = 0;
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            const int sx = x - c.x + c.from.x, sy = y - c.y + c.from.y;
            const bool inCopy = x >= c.x && x < c.x + c.from.w && y >= c.y && y < c.y + c.from.h;
            const bool inClip = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
            const std::uint32_t old = pixel(*before, x, y);
            const std::uint32_t want =
                inCopy && inClip ? expectedBlend(pixel(*picture, sx, sy), old, c.tint) : old & 0xffffff;
            blended += inCopy && inClip && want != (old & 0xffffff);
            ASSERT_EQ(pixel(*target, x, y) & 0xffffff, want) << "at " << x << ", " << y;
        }
    EXPECT_GT(blended, 0);
}

constexpr SDL_Rect wholeTarget{0, 0, 48, 12};
constexpr std::uint32_t white = AlphaRuns::untinted;

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectBlit,
    ::testing::Values(BlitCase{"whole_picture", {0, 0, 40, 6}, 3, 2, wholeTarget, white},
                      BlitCase{"a_part_of_it", {5, 1, 22, 5}, 10, 4, wholeTarget, white},
                      BlitCase{"over_the_targets_edges", {0, 0, 40, 6}, -6, -2, wholeTarget, white},
                      BlitCase{"past_the_right_and_bottom", {0, 0, 40, 6}, 20, 9, wholeTarget, white},
                      BlitCase{"inside_a_clip", {0, 0, 40, 6}, 2, 3, {7, 4, 19, 2}, white},
                      BlitCase{"tinted_and_faded", {0, 0, 40, 6}, 4, 1, wholeTarget, 0x80ff6040},
                      BlitCase{"tinted_in_colour_only", {3, 0, 30, 6}, 0, 6, {0, 0, 30, 12}, 0xff40c0ff}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirectFill, BlendsOneColourOverTheRectangleInsideTheClip) {
    Surface target = makeTarget(48, 12), before = makeTarget(48, 12);
    const SDL_Rect area{-3, 2, 30, 20}, clip{1, 0, 40, 9};
    const std::uint32_t colour = 0x9920d080;
    blendFill(*target, area, colour, clip);
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            const bool inside = x >= 1 && x < 27 && y >= 2 && y < 9;
            const std::uint32_t old = pixel(*before, x, y);
            ASSERT_EQ(pixel(*target, x, y) & 0xffffff, inside ? expectedBlend(colour, old, white) : old & 0xffffff)
                << "at " << x << ", " << y;
        }
}

// A frame of everything the direct path draws, captured once blitted and once through the renderer's own
// blend: every channel of every pixel within 3, or the game would look different.
class DirectLook : public test::RenderScene {
protected:
    // Every channel of every pixel within 3.
    static void expectWithinThree(const Picture& direct, const Picture& blended) {
        int worst = 0, worstX = 0, worstY = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                if (direct.at(x, y).distance(blended.at(x, y)) > worst)
                    worst = direct.at(x, y).distance(blended.at(x, y)), worstX = x, worstY = y;
        EXPECT_LE(worst, 3) << "at " << worstX << ", " << worstY << ": " << direct.at(worstX, worstY)
                            << " instead of " << blended.at(worstX, worstY);
    }
};

TEST_F(DirectLook, ThePictureIsTheRenderersOwnWithinThreePerChannel) {
    runtime->renderer.background = Color::bytes(30, 34, 60);
    const Color tints[] = {Color::white, Color::bytes(240, 90, 80), Color::bytes(90, 200, 120).withAlpha(0.6f),
                           Color::bytes(250, 200, 60)};
    for (int i = 0; i < 24; ++i) {
        // Fractional positions, steady and fading tints, two sizes, some turned.
        SpriteRenderer& s = sprite("test/ball.svg", {-2.3f + 0.21f * float(i % 6) * 3.1f, -3.7f + 1.13f * float(i / 6) * 1.7f},
                                   tints[i % 4]);
        s.setSize(i % 3 ? Vec2{0.8f, 0.8f} : Vec2{1.13f, 1.13f});
        if (i % 5 == 4) s.transform().setRotation(30);
        TextLabel& number = label(std::to_string(7 * i + 3), s.transform().position(), 0.45f);
        number.color = i % 2 ? Color::white : Color::bytes(27, 27, 47);
    }
    label("Numbers fall", {0.3f, 3.1f}, 0.6f).color = Color::bytes(255, 210, 63).withAlpha(0.8f);
    runtime->renderer.addUiPass(0, [](Renderer& r) {
        r.fillRect({100.5f, 300.25f, 600, 333}, Color::bytes(0, 0, 0).withAlpha(0.45f));
        r.fillRect({600, 1500, 200.7f, 100.2f}, Color::bytes(20, 160, 240));
    });

    const Picture direct = capture();
    runtime->renderer.setDirectBlits(false);
    const Picture blended = capture();
    ASSERT_TRUE(direct.ok() && blended.ok());
    expectWithinThree(direct, blended);
    // Not an empty picture: a white ball beside its number, and the opaque fill.
    EXPECT_GT(direct.at(screenOf({-2.3f - 0.25f, -3.7f})).brightest(), 120);
    EXPECT_EQ(direct.at(Vec2{700, 1550}), (test::Rgb{20, 160, 240}));
}

TEST_F(DirectLook, ScaledAndMirroredCopiesAreTheRenderersOwnWithinThreePerChannel) {
    runtime->renderer.background = Color::bytes(30, 34, 60);
    struct Case {
        Vec2 at, size;  // world units: the ball's art is square, so other shapes stretch it
        bool flipX, flipY;
        Color tint;
    };
    const Case cases[] = {
        {{-2.2f, 3}, {0.44f, 1.1f}, false, false, Color::white},                      // narrower than its raster
        {{-0.9f, 3}, {1.6f, 0.7f}, false, false, Color::bytes(240, 90, 80)},          // wider
        {{0.8f, 3}, {0.9f, 0.9f}, true, false, Color::white},                         // mirrored, one to one
        {{2.1f, 3}, {0.5f, 0.9f}, true, false, Color::bytes(250, 200, 60)},           // a coin's spin
        {{-1.5f, 0}, {0.9f, 0.6f}, false, true, Color::bytes(90, 200, 120).withAlpha(0.6f)},
        {{1, 0}, {1.3f, 0.4f}, true, true, Color::white.withAlpha(0.5f)},
    };
    for (const Case& c : cases) {
        SpriteRenderer& s = sprite("test/ball.svg", c.at, c.tint);
        s.setSize(c.size);
        s.flipX = c.flipX;
        s.flipY = c.flipY;
    }
    runtime->renderer.addUiPass(0, [](Renderer& r) {
        // Part of a picture stretched, as a filling bar draws its art.
        DrawOptions o;
        o.source = {0, 0, 0.6f, 1};
        r.drawArt(r.art("test/halves.svg"), {150.5f, 300.25f, 377, 90}, o);
    });

    const Picture direct = capture();
    runtime->renderer.setDirectBlits(false);
    const Picture blended = capture();
    ASSERT_TRUE(direct.ok() && blended.ok());
    expectWithinThree(direct, blended);
    for (const Case& c : cases) EXPECT_GT(direct.at(screenOf(c.at)).brightest(), 70) << "drawn at " << c.at.x;

    // Drawn straight onto the target, the copies ask the heap for nothing; the renderer's own went through a
    // temporary picture each.
    runtime->renderer.setDirectBlits(true);
    runtime->renderer.setAlwaysDraw(true);
    frames(2);
    const std::size_t before = bench::heapAllocations();
    frames(1);
    EXPECT_EQ(bench::heapAllocations() - before, 0u);
}

}  // namespace
}  // namespace nf
