// The part of a rectangle swept clockwise from the top through amount x 360 degrees, filled with art or a
// colour: count-down covers.
#pragma once
#include "engine/Color.h"
#include "engine/Rect.h"

namespace nf {

class Renderer;
class SvgArt;

// amount is 0..1; without art the sweep is the colour, with art the art tinted by it. The software renderer
// draws it straight onto its target (SweepFill.h), others as triangles through SDL.
void drawRadialFill(Renderer& renderer, SvgArt* art, const Rect& area, float amount, const Color& color);

}  // namespace nf
