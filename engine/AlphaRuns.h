// Where a picture is transparent, translucent and opaque, row by row, so that a plain one-to-one copy onto
// the software renderer's target skips the empty pixels, copies the opaque runs as memory and blends only the
// soft edges: several times faster than the renderer's per-pixel blend, with the same result.
//
// - Built once from an ARGB8888 picture (straight alpha); the picture itself is not changed or kept.
// - blit() draws what a blended, colour- and alpha-modulated copy would, to within a step or two per channel,
//   and writes only pixels inside the clip rectangle and the target.
// - Targets are 32-bit surfaces with red, green and blue in the ARGB8888 places (XRGB8888 or ARGB8888);
//   written pixels are opaque.
#pragma once
#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace nf {

class AlphaRuns {
public:
    explicit AlphaRuns(const SDL_Surface& argb);

    // Whether blit() can draw onto this surface.
    static bool drawsOnto(const SDL_Surface& target);
    static constexpr std::uint32_t untinted = 0xffffffff;
    // The part `from` of the picture with its top-left at (x, y) of the target, inside clip, every channel
    // multiplied by the tint's (ARGB) on the way.
    void blit(const SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& target, int x, int y,
              const SDL_Rect& clip, std::uint32_t tint = untinted) const;
    // Every pixel of the picture is opaque: a copy of any part of it hides what lies under it.
    bool opaque() const { return opaque_; }

private:
    struct Run {
        std::uint16_t begin;
        std::uint16_t end;
        bool opaque;
    };
    std::vector<Run> runs_;              // every row's runs of visible pixels, left to right
    std::vector<std::uint32_t> rowRuns_;  // where each row's runs begin in runs_, and one past the last row
    bool opaque_ = true;
};

// One colour (straight-alpha ARGB) blended over a rectangle of such a target, inside clip, with the same
// blend as blit().
void blendFill(SDL_Surface& target, const SDL_Rect& area, std::uint32_t argb, const SDL_Rect& clip);
// Pixels (straight-alpha ARGB) blended over as many of such a target's, with the same blend as blit().
void blendPixels(const std::uint32_t* source, std::uint32_t* out, int count, std::uint32_t tint);
// The colour's red, green and blue written over a rectangle of such a target, which it must lie inside.
void fillOpaque(SDL_Surface& target, const SDL_Rect& area, std::uint32_t argb);

}  // namespace nf
