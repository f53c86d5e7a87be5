// Text drawn by the renderer in one face, size and alignment. Its texture is made again only when the
// text, the face, the alignment of several lines or the pixel size it is drawn at changes; the colour is
// applied while drawing and costs nothing. Numbers need no texture of their own: their glyphs come from the
// shared digit strip of their size, and a number after words and a space ("Best: 42") keeps the words'
// texture while it changes.
//
// Text given a width to fit in never runs past it:
// - it is drawn at its size while it fits; wider, at the largest pixel size that fits (found from the width's
//   proportion and one size either way), down to half its size;
// - still too wide at half its size, each line is cut short with an ellipsis at that size;
// - a number that shrinks stays on the digit strip of its new size, so that a number changing in play costs
//   no allocation once that strip is made; only a cut number is laid out as words.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Fonts.h"
#include "engine/Texture.h"
#include "engine/Vec2.h"

namespace nf {

class Renderer;
struct Color;

enum class TextAlign { Left, Centre, Right };

// How far along the text's width its anchor lies.
constexpr float anchorShare(TextAlign a) { return a == TextAlign::Left ? 0.0f : a == TextAlign::Centre ? 0.5f : 1.0f; }

class Text {
public:
    Text() = default;
    // Copies the settings; the copy makes its own texture when it is first drawn.
    Text(const Text& other);
    Text& operator=(const Text&) = delete;

    const std::string& text() const { return text_; }
    // Setting the same text again does nothing.
    void setText(std::string_view text);
    // Formats without allocating: numbers change on every hit.
    void setNumber(long long value);

    // The em height: reference pixels when drawn by the renderer, or whatever unit box() is asked in.
    float size() const { return size_; }
    void setSize(float size) { size_ = size; }
    FontFace face() const { return face_; }
    void setFace(FontFace face);
    TextAlign align() const { return align_; }
    // Where the anchor lies: at the left end, the middle or the right end; lines align the same way.
    void setAlign(TextAlign align);
    // The widest it may be drawn, in the unit of its size; 0 (the default) lets it be as wide as it comes.
    void fitWithin(float width) { fitWidth_ = width; }
    // The smallest share of its size a text shrinks to before it is cut.
    static constexpr float smallestShare = 0.5f;

    // The text's box at a size, in the unit of that size: width, height, and how far below the top of the
    // box lies the middle of its capitals and digits, the height text is centred on.
    struct Box {
        float width = 0;
        float height = 0;
        float middle = 0;
    };
    Box box(float size) const;

    // What drawing shows now, fitted to its width: the size and width, in the unit of its size, and the
    // text, whole or cut short with an ellipsis.
    struct Shown {
        float size = 0;
        float width = 0;
        std::string_view text;
    };
    Shown shown(Renderer& renderer);

    // Textures made so far.
    int rebuilds() const { return rebuilds_; }

    // Use Renderer::drawText.
    void draw(Renderer& renderer, Vec2 anchor, const Color& color, float rotation);

private:
    // What the texture shows: the whole text, the words before a number the digit strip draws, or the
    // text cut short.
    enum class Part { Whole, Words, Cut };
    // The pixel size it is drawn at and how wide it is there, in font pixels, for a size asked in pixels.
    struct Fitting {
        int pixels = 0;
        int width = 0;
        bool cut = false;
    };
    struct FitKey {
        std::uint32_t revision = ~0u;
        int asked = 0;
        int limit = 0;
        bool operator==(const FitKey&) const = default;
    };

    bool prepareTexture(Renderer& renderer, SizedFont& font, int pixels, Part part);
    int askedPixels(const Renderer& renderer) const;
    Fitting fit(Renderer& renderer, int asked);
    // As drawn at this font's size: numbers from the digit strip, after their words' width.
    int widthAt(Renderer& renderer, SizedFont& font, int pixels);
    void cutToFit(SizedFont& font, int limit);

    std::string text_;
    std::string words_;  // before the number, when there are both
    float size_ = 40;
    FontFace face_ = FontFace::Regular;
    TextAlign align_ = TextAlign::Centre;
    bool number_ = false;  // ends in a number drawn from the digit strip, after words_ if any
    int lines_ = 1;
    std::uint32_t revision_ = 0;  // counts the changes of the text
    std::unique_ptr<Texture> texture_;
    int texturePixels_ = 0;          // the pixel size the texture was made at
    Part texturePart_ = Part::Whole;
    bool stale_ = true;              // changed since the texture was made
    int rebuilds_ = 0;

    float fitWidth_ = 0;
    FitKey fitKey_;    // what fitted_ was worked out for
    Fitting fitted_;
    std::string cut_;  // the text cut short, while it is
    // The width of words_ in font pixels at the last two pixel sizes asked (0: none), the size asked and the
    // one it shrank to, so that a shrunk number changing after its words measures nothing again.
    struct WordsWidth {
        int pixels = 0;
        int width = 0;
    };
    WordsWidth wordsWidths_[2];
};

}  // namespace nf
