// The glyphs of plain numbers and count-downs in one face and size, side by side in one texture: a number that
// changes on every hit costs a few copies from the strip and never a new texture.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/Texture.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace nf {

class DigitStrip {
public:
    struct Glyph {
        int x = 0;        // left edge of the glyph's cell in the strip
        int width = 0;    // the cell's width in the strip
        int advance = 0;  // how far the pen moves after it
    };

    // True if every character of a non-empty text has a glyph in the strip.
    static bool covers(std::string_view text);
    // Renders the strip; nullptr if the font cannot render it.
    static std::unique_ptr<DigitStrip> render(TTF_Font* font, SDL_Renderer* renderer);

    const Texture& texture() const { return *texture_; }
    // Only for characters the strip covers.
    const Glyph& glyph(char c) const;
    // The pen's travel over the whole text, in strip pixels.
    int advance(std::string_view text) const;

private:
    // Numbers, negative ones and count-downs ("5:7:0").
    static constexpr std::string_view characters = "0123456789-:";
    static constexpr int indexOf(char c) { return c == '-' ? 10 : c == ':' ? 11 : c - '0'; }

    std::unique_ptr<Texture> texture_;
    std::array<Glyph, characters.size()> glyphs_{};
};

}  // namespace nf
