// Turns the bytes of an SVG file into pixels, and reads the size its <svg> tag declares.
// - Art that spans the picture (the backdrop) can be cut into bands of whole pixel rows, rasterised at once on
//   threads of their own and joined: rasterised on one thread, the backdrop was most of the wait for the
//   first frame.
// - A band is the picture moved up by whole rows, so the joined picture is the one rasterised whole within a
//   step of colour; but the rasteriser steps along an edge from where the edge begins, so a long sharp edge
//   cut by a band may sit a fraction of a pixel away, which is why smaller art is never cut.
// - Art sized in other units than pixels, or with its view box kept in proportion, is rasterised whole.
#pragma once
#include <optional>
#include <vector>

#include "engine/Texture.h"
#include "engine/Vec2.h"

namespace nf {

// The picture at a pixel width (0: its natural size), as RGBA bytes; nullptr when the bytes are not a picture.
// In bands when asked and the picture is large enough for threads to pay.
SurfacePtr rasteriseSvg(const std::vector<char>& bytes, int width, bool inBands);

// The picture's natural size as its <svg> tag declares it (width and height, else the view box).
std::optional<Vec2> declaredSvgSize(const std::vector<char>& bytes);

}  // namespace nf
