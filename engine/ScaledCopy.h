// A copy drawn larger, smaller or mirrored straight onto the software renderer's target, as the renderer's
// own scaled copy of a linearly scaled texture comes out: the source stretched by linear interpolation of
// its straight-alpha channels, pixel centres on pixel centres, then blended, tinted, as AlphaRuns blends.
//
// - No temporary picture: each band stretches its rows a piece at a time into a buffer on the stack.
// - It writes only the target pixels inside the destination rectangle and the clip.
#pragma once
#include <SDL_rect.h>

#include <cstdint>

struct SDL_Surface;

namespace nf {

struct ScaledCopy {
    SDL_Rect from;  // source pixels
    SDL_Rect to;    // target pixels, as the renderer truncates its destination
    bool flipX = false;
    bool flipY = false;
};

// The rows of the copy inside clip, from the picture's ARGB8888 pixels, channels times the tint (ARGB).
void drawScaled(const SDL_Surface& picture, const ScaledCopy& copy, SDL_Surface& target, const SDL_Rect& clip,
                std::uint32_t tint);

}  // namespace nf
