// Turned copies drawn straight onto the software renderer's target: where they land and what they blend
// is the renderer's own turned copy, within a step or three per channel, clipped at every edge.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/AlphaRuns.h"
#include "engine/Texture.h"
#include "engine/TurnedCopy.h"

namespace nf {
namespace {

// The pitch is in bytes, so the row is found on a byte pointer before the cast to 32-bit pixels.
// Nothing checks the range: x and y must lie inside the surface.
std::uint32_t& pixel(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// The colour varies with both x and y, so a copy that is shifted or blended wrongly differs from
// its neighbour. The format has no alpha; the comparisons below therefore mask off the top byte.
SurfacePtr background(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixel(*s, x, y) = std::uint32_t(x * 5 % 256) << 16 | std::uint32_t(y * 3 % 256) << 8 | 140;
    return s;
}

// A rounded box with a soft rim and a stripe, in the byte order art is rasterised in.
SurfacePtr art(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            // Counting inwards from the border, alpha runs 15, 75, 135, 195 and then stays at 255,
            // so the blend is tried at partial cover too.
            const std::uint8_t a = edge >= 4 ? 255 : std::uint8_t(edge * 60 + 15);
            auto* p = reinterpret_cast<std::uint8_t*>(&pixel(*s, x, y));
            // The sums fit a byte at the 40 x 64 used here: red reaches 30 + 4 * 39 = 186 and blue
            // falls to 250 - 3 * 63 = 61. Larger art could wrap around.
            p[0] = std::uint8_t(30 + 4 * x), p[1] = std::uint8_t(x / 6 % 2 ? 220 : 60), p[2] = std::uint8_t(250 - 3 * y), p[3] = a;
        }
    return s;
}

struct TurnCase {
    const char* name;
    SDL_FRect to;  // the unturned copy's place; its size is the source's
    SDL_Rect from;
    double degrees;  // clockwise
    SDL_FPoint centre;
    std::uint32_t tint;
};
void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class TurnedCopyLook : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedCopyLook, IsTheRenderersOwnTurnedCopyWithinThreePerChannel) {
    const TurnCase& c = GetParam();
    // The clip leaves a margin on all four sides of the 160 x 120 target, so drawing past any of
    // its edges lands on pixels that can be checked.
    const SDL_Rect clip{4, 6, 150, 110};
    // Three equal backgrounds: SDL draws on the first, TurnedCopy on the second, and the third
    // stays untouched for reference.
    SurfacePtr theirs = background(160, 120), ours = background(160, 120), before = background(160, 120);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs.get());
    ASSERT_NE(renderer, nullptr);
    {
        // The inner scope ends the texture before SDL_DestroyRenderer, which frees the renderer's
        // remaining textures itself.
        auto texture = Texture::fromSurface(renderer, art(40, 64));
        ASSERT_TRUE(texture && texture->sdl());
        // The tint is packed as alpha, red, green, blue from the top byte down: 0xff40c0ff is red
        // 0x40, green 0xc0, blue 0xff at full alpha.
        SDL_SetTextureColorMod(texture->sdl(), std::uint8_t(c.tint >> 16), std::uint8_t(c.tint >> 8), std::uint8_t(c.tint));
        SDL_SetTextureAlphaMod(texture->sdl(), std::uint8_t(c.tint >> 24));
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_RenderCopyExF(renderer, texture->sdl(), &c.from, &c.to, c.degrees, &c.centre, SDL_FLIP_NONE);
        // SDL may queue copies; the flush gets them into `theirs`.
        SDL_RenderFlush(renderer);
        // int() cuts towards zero, so a place of 50.4 becomes 50 and -20.5 becomes -20.
        const auto turned = TurnedCopy::make(c.from, int(c.to.x), int(c.to.y), c.degrees, c.centre);
        ASSERT_TRUE(turned.has_value());
        turned->draw(*texture->blitPixels(), *ours, clip, c.tint);
    }
    SDL_DestroyRenderer(renderer);
    int worst = 0, changed = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const std::uint32_t a = pixel(*theirs, x, y), b = pixel(*ours, x, y);
            for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            changed += (b & 0xffffff) != (pixel(*before, x, y) & 0xffffff);
            const bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            if (!inClip) {
                ASSERT_EQ(b & 0xffffff, pixel(*before, x, y) & 0xffffff) << "outside the clip at " << x << ", " << y;
            }
        }
    EXPECT_LE(worst, 3);
    // Without this, a draw() that did nothing could pass wherever the renderer's copy was faint or
    // missing.
    EXPECT_GT(changed, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedCopyLook,
    ::testing::Values(
        TurnCase{"thirty_degrees_about_the_middle", {50.4f, 20.7f, 40, 64}, {0, 0, 40, 64}, 30, {20, 32}, AlphaRuns::untinted},
        TurnCase{"back_and_about_a_corner", {70, 30.2f, 40, 64}, {0, 0, 40, 64}, -47.5, {0.5f, 63.2f}, AlphaRuns::untinted},
        TurnCase{"past_a_right_angle", {60.8f, 25, 40, 64}, {0, 0, 40, 64}, 100, {20, 32}, AlphaRuns::untinted},
        TurnCase{"upside_down_and_tinted", {45, 30, 40, 64}, {0, 0, 40, 64}, 200, {20.3f, 32.6f}, 0xff40c0ff},
        TurnCase{"faded_and_tinted", {40, 20, 40, 64}, {0, 0, 40, 64}, 12, {20, 32}, 0x80ffa060},
        TurnCase{"a_part_of_the_picture", {60, 30, 22, 30}, {9, 17, 22, 30}, 63, {11, 15}, AlphaRuns::untinted},
        TurnCase{"over_the_left_edge", {-20.5f, 30, 40, 64}, {0, 0, 40, 64}, 35, {20, 32}, AlphaRuns::untinted},
        TurnCase{"over_the_top_edge", {60, -30, 40, 64}, {0, 0, 40, 64}, -20, {20, 32}, 0xc0ffffff},
        TurnCase{"over_the_right_edge", {130, 30, 40, 64}, {0, 0, 40, 64}, 75, {20, 32}, AlphaRuns::untinted},
        TurnCase{"over_the_bottom_edge", {60, 80.5f, 40, 64}, {0, 0, 40, 64}, 150, {20, 32}, 0xffe0e0e0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nf
