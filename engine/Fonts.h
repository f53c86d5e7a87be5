// The game's typefaces, DejaVu Sans and DejaVu Sans Bold (fonts-dejavu-core), opened at every pixel size
// text is drawn at, each with its strip of number glyphs.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/DigitStrip.h"
#include "engine/MappedFile.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace nf {

enum class FontFace { Regular, Bold };

// One face at one pixel size. Metrics are in its pixels, measured down from the top of a line.
struct SizedFont {
    explicit SizedFont(TTF_Font* font);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    TTF_Font* font;
    int ascent;     // top of the line to the baseline
    int height;     // of one line
    int lineSkip;   // from one line's top to the next one's
    int capHeight;  // of capitals and digits above the baseline
    std::unique_ptr<DigitStrip> digits;  // made when a number is first drawn at this size
};

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The face at a pixel size, opened on first ask; nullptr if its file cannot be read (logged once).
    SizedFont* at(FontFace face, int pixels);
    // The strip of number glyphs at this size, rendered on first ask; nullptr if it cannot be.
    const DigitStrip* digits(SizedFont& font, SDL_Renderer* renderer);

private:
    struct Library {
        Library();
        ~Library();
    };
    struct FaceFile {
        std::optional<MappedFile> bytes;
        bool tried = false;
    };

    Library library_;  // first: outlives every open font
    FaceFile faces_[2];
    std::map<std::pair<FontFace, int>, std::unique_ptr<SizedFont>> sized_;
};

}  // namespace nf
