// What the software renderer keeps of a picture: a surface taken over holds the same pixels as a copied one,
// and a tinted copy multiplies every channel as the renderer's modulation would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/Texture.h"

namespace nf {
namespace {

struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

using Rgba = std::array<std::uint8_t, 4>;
// Channels and alphas all different, so that a swapped channel shows.
constexpr Rgba picture[] = {{200, 100, 50, 255}, {10, 20, 30, 40}, {255, 0, 128, 0}, {1, 254, 77, 128}};

class SoftwareTexture : public ::testing::Test {
protected:
    SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888)};
    std::unique_ptr<SDL_Renderer, RendererFree> renderer{SDL_CreateSoftwareRenderer(target.get())};

    static SurfacePtr rgbaPicture() {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
        for (int i = 0; i < 4; ++i) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + (i / 2) * s->pitch + 4 * (i % 2);
            for (int c = 0; c < 4; ++c) p[c] = picture[i][std::size_t(c)];
        }
        return s;
    }
    // The kept pixel i as red, green, blue, alpha.
    static Rgba kept(const Texture& t, int i) {
        const SDL_Surface* s = t.blitPixels();
        const auto p = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                              (i / 2) * s->pitch)[i % 2];
        return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
    }
};

TEST_F(SoftwareTexture, ATakenSurfaceKeepsTheSamePixelsAsACopiedOne) {
    ASSERT_TRUE(renderer);
    const auto copied = Texture::fromSurface(renderer.get(), rgbaPicture());
    const auto taken = Texture::take(renderer.get(), rgbaPicture());
    ASSERT_TRUE(copied && taken && taken->blitPixels());
    EXPECT_EQ(taken->width(), 2);
    EXPECT_EQ(taken->height(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kept(*taken, i), picture[i]) << i;
        EXPECT_EQ(kept(*copied, i), picture[i]) << i;
    }
    EXPECT_NE(taken->sdl(), nullptr) << "turned copies still get the renderer's texture";
}

TEST_F(SoftwareTexture, ATintedCopyMultipliesEveryChannel) {
    ASSERT_TRUE(renderer);
    const auto plain = Texture::take(renderer.get(), rgbaPicture());
    ASSERT_TRUE(plain);
    const auto tinted = plain->tinted(0x80ff00ffu);  // red halved, green kept, blue gone, alpha kept
    ASSERT_TRUE(tinted && tinted->blitPixels());
    const Rgba expected[] = {{100, 100, 0, 255}, {5, 20, 0, 40}, {128, 0, 0, 0}, {0, 254, 0, 128}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kept(*tinted, i), expected[i]) << i;
    EXPECT_EQ(kept(*plain, 0), picture[0]) << "the plain picture is left as it was";

    const auto faded = plain->tinted(0xffffff80u);
    ASSERT_TRUE(faded);
    EXPECT_EQ(kept(*faded, 0), (Rgba{200, 100, 50, 128}));
    EXPECT_EQ(kept(*faded, 3), (Rgba{1, 254, 77, 64}));
}

}  // namespace
}  // namespace nf
