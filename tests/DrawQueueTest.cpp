// The frame's direct drawing queued and drawn in bands on several threads: every band exactly once, the
// picture exactly the one the same commands give drawn one after the other, and a texture that goes while
// queued drawn before it goes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <vector>

#include "engine/AlphaRuns.h"
#include "engine/DrawQueue.h"
#include "engine/ParallelBands.h"
#include "engine/Texture.h"

namespace nf {
namespace {

TEST(ParallelBands, RunsEveryBandOfEveryJobExactlyOnce) {
    ParallelBands threads(4);
    ASSERT_EQ(threads.threads(), 4);
    std::array<std::atomic<int>, 64> runs{};
    struct Job {
        std::array<std::atomic<int>, 64>* runs;
        static void band(void* job, int b) { (*static_cast<Job*>(job)->runs)[std::size_t(b)].fetch_add(1); }
    } job{&runs};
    const int sizes[] = {1, 2, 7, 64};
    for (int round = 0; round < 300; ++round) threads.run(sizes[round % 4], &Job::band, &job);
    // Band 0 is in all 300 jobs, 1 in the 225 of two or more bands, 2 to 6 in 150, the rest in 75.
    for (int b = 0; b < 64; ++b) EXPECT_EQ(runs[std::size_t(b)].load(), b == 0 ? 300 : b == 1 ? 225 : b < 7 ? 150 : 75) << b;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::uint32_t& pixel(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}
std::uint32_t colourAt(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch)[x] & 0xffffff;
}

Surface target(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixel(*s, x, y) = std::uint32_t(x * 7 % 256) << 16 | std::uint32_t(y * 3 % 256) << 8 | 99;
    return s;
}

// A disc with a soft rim on a transparent square, or the same square wholly opaque.
SurfacePtr picture(int size, bool opaque) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    const float r = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            const std::uint32_t a = opaque ? 255 : d > r ? 0 : d > r - 4 ? std::uint32_t((r - d) * 60) : 255;
            pixel(*s, x, y) = a << 24 | std::uint32_t(x * 11 % 256) << 16 | std::uint32_t(200 - y) << 8 | std::uint32_t(x + y);
        }
    return s;
}

class DrawQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888));
        renderer_ = SDL_CreateSoftwareRenderer(canvas_.get());
        ASSERT_NE(renderer_, nullptr);
        disc_ = Texture::fromSurface(renderer_, picture(90, false));
        tile_ = Texture::fromSurface(renderer_, picture(70, true));
        ASSERT_TRUE(disc_ && tile_);
    }
    void TearDown() override {
        disc_.reset();
        tile_.reset();
        SDL_DestroyRenderer(renderer_);
    }

    Surface canvas_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Texture> disc_, tile_;
};

struct Step {
    bool disc;  // a copy of the soft disc, or of the opaque tile; neither: a fill
    bool fill;
    SDL_Rect where;  // a copy's part of the picture at (where.x, where.y) uses from; a fill's area
    SDL_Rect from;
    std::uint32_t colour;
};

TEST_F(DrawQueueTest, DrawsInBandsWhatTheCommandsDrawOneAfterTheOther) {
    // Over band edges and the clip's, overlapping in order: soft and opaque copies, tinted
    // and fading ones, translucent and opaque fills, and an opaque fill over a whole band that hides what
    // lay under it there.
    const SDL_Rect clip{5, 3, 290, 250};
    const std::vector<Step> steps = {
        {false, true, {0, 0, 300, 260}, {}, 0xff203040},
        {true, false, {-20, 40, 0, 0}, {0, 0, 90, 90}, AlphaRuns::untinted},
        {false, false, {30, 50, 0, 0}, {0, 0, 70, 70}, AlphaRuns::untinted},
        {true, false, {60, 60, 0, 0}, {10, 5, 70, 80}, 0xffe05030},
        {false, true, {0, 64, 300, 64}, {}, 0xff102030},
        {true, false, {250, 100, 0, 0}, {0, 0, 90, 90}, 0x80ffffff},
        {false, true, {20, 120, 200, 100}, {}, 0x66000000},
        {false, false, {150, 200, 0, 0}, {0, 0, 70, 70}, 0xa040c0ff},
        {true, false, {100, -30, 0, 0}, {0, 0, 90, 90}, AlphaRuns::untinted},
    };
    Surface queued = target(300, 260), oneByOne = target(300, 260);
    DrawQueue queue(4);
    queue.target(*queued, clip);
    for (const Step& s : steps) {
        const Texture& t = s.disc ? *disc_ : *tile_;
        if (s.fill) {
            queue.fill(s.where, s.colour);
            SDL_Rect area;
            SDL_IntersectRect(&s.where, &clip, &area);
            if (s.colour >> 24 == 255) fillOpaque(*oneByOne, area, s.colour);
            else blendFill(*oneByOne, s.where, s.colour, clip);
        } else {
            queue.copy(t, s.from, s.where.x, s.where.y, s.colour);
            t.blitRuns()->blit(*t.blitPixels(), s.from, *oneByOne, s.where.x, s.where.y, clip, s.colour);
        }
    }
    queue.draw();
    EXPECT_TRUE(queue.empty());
    int differing = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) differing += (pixel(*queued, x, y) & 0xffffff) != (pixel(*oneByOne, x, y) & 0xffffff);
    EXPECT_EQ(differing, 0);
    // Drawn at all: the last disc's opaque middle, and the untouched outside of the clip.
    EXPECT_EQ(pixel(*queued, 145, 15) & 0xffffff, colourAt(*disc_->blitPixels(), 45, 45));
    EXPECT_EQ(pixel(*queued, 2, 100) & 0xffffff, pixel(*target(300, 260), 2, 100) & 0xffffff);
}

TEST_F(DrawQueueTest, ATextureThatGoesWhileQueuedIsDrawnFirst) {
    Surface drawn = target(120, 120);
    DrawQueue queue(2);
    queue.target(*drawn, {0, 0, 120, 120});
    queue.copy(*tile_, {0, 0, 70, 70}, 10, 20, AlphaRuns::untinted);
    const std::uint32_t middle = colourAt(*tile_->blitPixels(), 35, 35);
    tile_.reset();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(pixel(*drawn, 45, 55) & 0xffffff, middle);
}

}  // namespace
}  // namespace nf
