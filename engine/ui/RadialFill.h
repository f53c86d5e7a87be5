// The part of a rectangle swept clockwise from the top through amount x 360 degrees, filled with art or a
// colour: count-down covers. The renderer has no call for shapes other than rectangles, so this one draws
// triangles through SDL itself.
#pragma once
#include "engine/Color.h"
#include "engine/Rect.h"

namespace nf {

class Renderer;
class SvgArt;

// amount is 0..1; without art the sweep is the colour, with art the art tinted by it.
void drawRadialFill(Renderer& renderer, SvgArt* art, const Rect& area, float amount, const Color& color);

}  // namespace nf
