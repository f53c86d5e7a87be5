// One drawing call of a frame in output pixels, as the renderer keeps it until the frame is drawn: a copy of a
// texture, a fill, or a count-down sweep.
#pragma once
#include <SDL_rect.h>

#include <cstdint>

#include "engine/Color.h"

namespace nf {

class Texture;

struct DrawCommand {
    enum class Kind : std::uint8_t { Copy, Fill, Sweep };
    Kind kind = Kind::Copy;
    bool direct = false;               // drawn straight onto the software renderer's target, not by SDL
    const Texture* texture = nullptr;  // a copy's or a sweep's picture; nullptr for a fill and a plain sweep
    std::uint64_t pixels = 0;          // the texture's stamp as the call was made (Texture::stamp)
    SDL_Rect source{};                 // a copy's source pixels
    SDL_FRect target{};                // a copy's destination, a fill's or a sweep's area
    SDL_FPoint centre{};               // what a copy turns about, relative to the target's top-left
    double angle = 0;                  // a copy's turn, clockwise as SDL turns
    float degrees = 0;                 // a sweep's, clockwise from straight up
    int flip = 0;                      // SDL_RendererFlip
    Color tint;                        // a copy's tint, a fill's or a sweep's colour
    SDL_Rect bounds{};                 // every output pixel the call may write lies inside

    // Draws the same pixels as the other: the same call with the same picture. Textures are told apart by
    // their stamp, never by address, which a new texture may reuse.
    bool samePixels(const DrawCommand& o) const {
        return kind == o.kind && direct == o.direct && pixels == o.pixels && SDL_RectEquals(&source, &o.source) &&
               target.x == o.target.x && target.y == o.target.y && target.w == o.target.w && target.h == o.target.h &&
               centre.x == o.centre.x && centre.y == o.centre.y && angle == o.angle && degrees == o.degrees &&
               flip == o.flip && tint == o.tint;
    }
};

}  // namespace nf
