// A count-down cover drawn straight onto the software renderer's target: the part of a rectangle swept
// clockwise from straight up through an angle.
//
// - It covers the pixels whose centres lie in the sweep, as the renderer's own triangle fan through the
//   rectangle's corners covers them, so that both draw the same cover but along the sweep's two edges.
// - The sweep is worked out row by row as at most two spans, never pixel by pixel.
// - It blends one colour, or a picture exactly as large as the rectangle tinted by it, as AlphaRuns blends.
#pragma once
#include <SDL_rect.h>

#include <cstdint>

struct SDL_Surface;

namespace nf {

struct Sweep {
    SDL_FRect area;               // output pixels
    float degrees = 0;            // clockwise from straight up, 0..360
    std::uint32_t colour = 0;     // ARGB: the fill, or the picture's tint
};

// The target pixels the rectangle's covers; empty for an empty one.
SDL_Rect sweepPixels(const SDL_FRect& area);
// The rows of the sweep inside clip. A picture (ARGB8888) has the area's size in whole pixels; its top-left
// pixel is the area's.
void drawSweep(SDL_Surface& target, const Sweep& sweep, const SDL_Surface* picture, const SDL_Rect& clip);

}  // namespace nf
