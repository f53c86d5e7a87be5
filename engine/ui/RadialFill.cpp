#include "engine/ui/RadialFill.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/SvgArt.h"

namespace nf {

namespace {
constexpr float pi = 3.14159265358979f;

// The point of the square -1..1 where a ray from its centre, turned clockwise from straight up, leaves it.
Vec2 edgeAt(float degrees) {
    const float r = degrees * pi / 180.0f;
    const Vec2 d{std::sin(r), std::cos(r)};
    return d / std::max(std::abs(d.x), std::abs(d.y));
}
}  // namespace

void drawRadialFill(Renderer& renderer, SvgArt* art, const Rect& area, float amount, const Color& color) {
    if (!renderer.drawing() || area.width <= 0 || area.height <= 0 || amount <= 0) return;
    const Letterbox& box = renderer.letterbox();
    const Texture* picture = nullptr;
    if (art) {
        const Vec2 natural = art->size();
        const int width = int(std::lround(std::max(area.width, area.height * natural.x / natural.y) * box.scale));
        picture = art->raster(renderer.sdlRenderer(), width, renderer.frame(), nullptr);
    }
    if ((picture || !art) && renderer.sweepDirectly(area, amount, color, picture)) return;

    SDL_Renderer* sdl = renderer.sdlToDrawWith();
    if (!sdl) return;
    SDL_Texture* texture = nullptr;
    Color shown = color;
    if (art) {
        if (picture) {
            texture = picture->sdl();
            // The vertices carry the tint; a modulation left by an earlier copy must not add to it.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        } else {
            shown = Color::magenta;  // a placeholder, as the renderer draws one
        }
    }

    // A fan about the centre through the edge points of the sweep: where it starts, every corner it passes,
    // where it ends. Corners of the square are where the sweep turns along the rectangle's sides.
    const float end = amount * 360.0f;
    std::array<Vec2, 6> edge;
    std::size_t points = 0;
    edge[points++] = edgeAt(0);
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < end) edge[points++] = edgeAt(corner);
    edge[points++] = edgeAt(end);

    const SDL_Color tint{channelByte(shown.r), channelByte(shown.g), channelByte(shown.b), channelByte(shown.a)};
    auto vertex = [&](Vec2 unit) {
        const Vec2 at = box.toTarget(area.center() + Vec2{unit.x * area.width / 2, unit.y * area.height / 2});
        return SDL_Vertex{{at.x, at.y}, tint, {(unit.x + 1) / 2, (1 - unit.y) / 2}};
    };
    std::array<SDL_Vertex, 7> vertices;
    vertices[0] = vertex({0, 0});
    for (std::size_t i = 0; i < points; ++i) vertices[i + 1] = vertex(edge[i]);
    std::array<int, 15> indices;
    std::size_t count = 0;
    for (std::size_t i = 1; i < points; ++i) {
        indices[count++] = 0;
        indices[count++] = int(i);
        indices[count++] = int(i + 1);
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, texture, vertices.data(), int(points + 1), indices.data(), int(count));
}

}  // namespace nf
