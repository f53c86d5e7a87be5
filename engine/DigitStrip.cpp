#include "engine/DigitStrip.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace nf {

bool DigitStrip::covers(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
               return characters.find(c) != std::string_view::npos;
           });
}

const DigitStrip::Glyph& DigitStrip::glyph(char c) const { return glyphs_[std::size_t(indexOf(c))]; }

int DigitStrip::advance(std::string_view text) const {
    int pen = 0;
    for (char c : text) pen += glyph(c).advance;
    return pen;
}

std::unique_ptr<DigitStrip> DigitStrip::render(TTF_Font* font, SDL_Renderer* renderer) {
    // Each glyph is rendered alone, as the start of a line, so a cell holds exactly what a label would show
    // from its pen position; digits have no kerning, so laying cells at the advances matches whole-line text.
    std::array<SurfacePtr, characters.size()> cells;
    auto strip = std::make_unique<DigitStrip>();
    int width = 0, height = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char text[2] = {characters[i], 0};
        cells[i].reset(TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}));
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (!cells[i] || TTF_GlyphMetrics32(font, Uint32(characters[i]), &minx, &maxx, &miny, &maxy, &advance) != 0)
            return nullptr;
        strip->glyphs_[i] = {width, cells[i]->w, advance};
        width += cells[i]->w;
        height = std::max(height, cells[i]->h);
    }
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet) return nullptr;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        SDL_Rect to{strip->glyphs_[i].x, 0, cells[i]->w, cells[i]->h};
        SDL_SetSurfaceBlendMode(cells[i].get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(cells[i].get(), nullptr, sheet.get(), &to);
    }
    strip->texture_ = Texture::fromSurface(renderer, sheet);
    return strip->texture_ ? std::move(strip) : nullptr;
}

}  // namespace nf
