// Text drawn by the renderer in one face, size and alignment. Its texture is made again only when the
// text, the face, the alignment of several lines or the pixel size it is drawn at changes; the colour is
// applied while drawing and costs nothing. Numbers need no texture of their own: their glyphs come from the
// shared digit strip of their size, and a number after words and a space ("Best: 42") keeps the words'
// texture while it changes.
#pragma once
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

    // The text's box at a size, in the unit of that size: width, height, and how far below the top of the
    // box lies the middle of its capitals and digits, the height text is centred on.
    struct Box {
        float width = 0;
        float height = 0;
        float middle = 0;
    };
    Box box(float size) const;

    // Textures made so far.
    int rebuilds() const { return rebuilds_; }

    // Use Renderer::drawText.
    void draw(Renderer& renderer, Vec2 anchor, const Color& color, float rotation);

private:
    // The texture of the words before the number, or of the whole text when no digit strip draws it.
    bool prepareTexture(Renderer& renderer, SizedFont& font, int pixels, bool whole);

    std::string text_;
    std::string words_;  // before the number, when there are both
    float size_ = 40;
    FontFace face_ = FontFace::Regular;
    TextAlign align_ = TextAlign::Centre;
    bool number_ = false;  // ends in a number drawn from the digit strip, after words_ if any
    int lines_ = 1;
    std::unique_ptr<Texture> texture_;
    int texturePixels_ = 0;     // the pixel size the texture was made at
    bool textureWhole_ = true;  // of the whole text, not of the words before the number
    bool stale_ = true;         // changed since the texture was made
    int rebuilds_ = 0;
};

}  // namespace nf
