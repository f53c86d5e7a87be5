/*
 * Hands out one SizedFont per face and pixel size, kept in a map so that a repeated request is
 * only a lookup. The sizes of a face share one mapping of its file, opened at the first request,
 * and each size gets its digit strip when first asked for.
 */
#include "engine/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/Log.h"

namespace nf {

namespace {
// Indexed by the value of FontFace, so the order here must match that enum.
const char* const faceFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
}  // namespace

Fonts::Library::Library() {
    if (TTF_Init() != 0) Log::error(std::string("no text: ") + TTF_GetError());
}
Fonts::Library::~Library() { TTF_Quit(); }

// Takes over the handle, which the destructor closes. An H stands on the baseline, so its top edge
// gives the capital height; without that glyph it stays 0.
SizedFont::SizedFont(TTF_Font* f)
    : font(f), ascent(TTF_FontAscent(f)), height(TTF_FontHeight(f)), lineSkip(TTF_FontLineSkip(f)), capHeight(0) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0) capHeight = maxy;
}
SizedFont::~SizedFont() { TTF_CloseFont(font); }

Fonts::Fonts() = default;
Fonts::~Fonts() = default;

SizedFont* Fonts::at(FontFace face, int pixels) {
    auto key = std::make_pair(face, pixels);
    if (auto it = sized_.find(key); it != sized_.end()) return it->second.get();
    FaceFile& file = faces_[int(face)];
    if (!file.tried) {
        // Mapped once; every size opens the same bytes, and only the tables and glyphs text uses are read in.
        file.tried = true;
        // A face with every script of the world is some 20 MiB; the ones read here are under 1 MiB.
        constexpr std::size_t maxFontBytes = 32 * 1024 * 1024;
        std::string why;
        file.bytes = MappedFile::open(faceFiles[int(face)], maxFontBytes, why);
        if (!file.bytes)
            Log::warn(std::string("cannot read the font ") + faceFiles[int(face)] + " (" + why + "); no text in it");
    }
    // Since tried stays set, an unreadable file is logged once and later requests end here.
    if (!file.bytes) return nullptr;
    // The 1 has SDL_ttf free the reader but not the bytes, which the open font goes on reading.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(file.bytes->data(), int(file.bytes->size())), 1, pixels);
    if (!font) {
        Log::warn(std::string("cannot open the font ") + faceFiles[int(face)] + ": " + TTF_GetError());
        file.bytes.reset();
        return nullptr;
    }
    return sized_.emplace(key, std::make_unique<SizedFont>(font)).first->second.get();
}

const DigitStrip* Fonts::digits(SizedFont& font, SDL_Renderer* renderer) {
    if (!font.digits) font.digits = DigitStrip::render(font.font, renderer);
    return font.digits.get();
}

}  // namespace nf
