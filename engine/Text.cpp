#include "engine/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Color.h"
#include "engine/Log.h"
#include "engine/Rect.h"
#include "engine/Renderer.h"

namespace nf {

namespace {
constexpr int largestPixels = 512;
// Boxes are measured at one generous size and scaled, so that they do not depend on the screen.
constexpr int measuredPixels = 100;

// From the top of the text to the middle between the first line's cap height and the last line's baseline.
float middleOf(const SizedFont& f, int lines) {
    return float(2 * f.ascent - f.capHeight + (lines - 1) * f.lineSkip) / 2.0f;
}

Vec2 pivotIn(Vec2 anchor, const Rect& r) { return {(anchor.x - r.x) / r.width, (anchor.y - r.y) / r.height}; }

// Where the number a text ends in begins: 0 for a plain number, after the space for one line of words, a
// space and a number; npos for any other text.
std::size_t numberStart(std::string_view text) {
    std::size_t at = text.size();
    while (at > 0 && DigitStrip::covers(text.substr(at - 1, 1))) --at;
    if (at == text.size()) return std::string_view::npos;
    if (at == 0 || (text[at - 1] == ' ' && text.find('\n') == std::string_view::npos)) return at;
    return std::string_view::npos;
}
}  // namespace

Text::Text(const Text& o)
    : text_(o.text_), words_(o.words_), size_(o.size_), face_(o.face_), align_(o.align_), number_(o.number_),
      lines_(o.lines_) {}

void Text::setText(std::string_view text) {
    if (text == text_) return;
    const std::size_t number = numberStart(text);
    const std::string_view words = number == std::string_view::npos ? text : text.substr(0, number);
    // A new number after the same words keeps their texture.
    if (!(number_ && number != std::string_view::npos && number > 0 && words == words_)) stale_ = true;
    text_.assign(text);
    number_ = number != std::string_view::npos;
    if (number_ && number > 0 && words != words_) words_.assign(words);
    if (number == 0) words_.clear();
    lines_ = 1 + int(std::count(text_.begin(), text_.end(), '\n'));
}

void Text::setNumber(long long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    setText(std::string_view(digits, std::size_t(end - digits)));
}

void Text::setFace(FontFace face) {
    if (face == face_) return;
    face_ = face;
    stale_ = true;
}

void Text::setAlign(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    if (lines_ > 1) stale_ = true;
}

Text::Box Text::box(float size) const {
    SizedFont* font = Renderer::current().fonts().at(face_, measuredPixels);
    if (!font || text_.empty()) return {};
    int widest = 0, h = 0;
    if (lines_ == 1) {
        TTF_SizeUTF8(font->font, text_.c_str(), &widest, &h);
    } else {
        for (std::size_t begin = 0; begin <= text_.size();) {
            const std::size_t end = std::min(text_.find('\n', begin), text_.size());
            int w = 0;
            if (end > begin && TTF_SizeUTF8(font->font, text_.substr(begin, end - begin).c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
            begin = end + 1;
        }
    }
    const float unit = size / float(measuredPixels);
    return {float(widest) * unit, float((lines_ - 1) * font->lineSkip + font->height) * unit,
            middleOf(*font, lines_) * unit};
}

bool Text::prepareTexture(Renderer& renderer, SizedFont& font, int pixels, bool whole) {
    if (!stale_ && texturePixels_ == pixels && textureWhole_ == whole) return texture_ != nullptr;
    stale_ = false;
    texturePixels_ = pixels;
    textureWhole_ = whole;
    const std::string& shown = whole ? text_ : words_;
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    if (lines_ > 1) {
        TTF_SetFontWrappedAlign(font.font, align_ == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                           : align_ == TextAlign::Centre ? TTF_WRAPPED_ALIGN_CENTER
                                                                         : TTF_WRAPPED_ALIGN_RIGHT);
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(font.font, shown.c_str(), white, 0));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font.font, shown.c_str(), white));
    }
    texture_ = Texture::fromSurface(renderer.sdlRenderer(), surface);
    if (!texture_) {
        // Tried once per change; the next change tries again.
        Log::warn("cannot draw the text '" + shown + "': " + TTF_GetError());
        return false;
    }
    ++rebuilds_;
    return true;
}

void Text::draw(Renderer& renderer, Vec2 anchor, const Color& color, float rotation) {
    if (size_ <= 0 || color.a <= 0) return;
    const int pixels = std::clamp(int(std::lround(size_ * renderer.letterbox().scale)), 1, largestPixels);
    if (text_.empty()) {
        // A label filled in play mostly counts something: its digits are made ready.
        if (renderer.preparing() == Renderer::Preparing::No) return;
        if (SizedFont* font = renderer.fonts().at(face_, pixels)) renderer.fonts().digits(*font, renderer.sdlRenderer());
        return;
    }
    // Hidden words are made ready only where their picture is small, measured without opening their size.
    if (renderer.preparing() == Renderer::Preparing::Small && !(number_ && words_.empty())) {
        const Box b = box(float(pixels));
        if (!TextureCache::small(int(std::lround(b.width)), int(std::lround(b.height)))) return;
    }
    SizedFont* font = renderer.fonts().at(face_, pixels);
    if (!font) return;
    const DigitStrip* strip = number_ ? renderer.fonts().digits(*font, renderer.sdlRenderer()) : nullptr;
    const bool words = !strip || !words_.empty();
    if (words && !prepareTexture(renderer, *font, pixels, !strip)) return;
    if (!words) texture_.reset();

    // Drawn at the font's own pixel size, less than half a pixel off the asked size, so that glyphs land
    // one to one on the output.
    const float unit = 1.0f / renderer.letterbox().scale;  // reference pixels per font pixel
    const std::string_view number = strip ? std::string_view(text_).substr(words_.size()) : std::string_view();
    const float wordsWidth = words ? float(texture_->width()) * unit : 0;
    const float width = wordsWidth + float(strip ? strip->advance(number) : 0) * unit;
    const float height = float((words ? *texture_ : strip->texture()).height()) * unit;
    const float left = anchor.x - width * anchorShare(align_);
    const float bottom = anchor.y + middleOf(*font, lines_) * unit - height;

    DrawOptions options;
    options.rotation = rotation;
    options.tint = color;
    if (words) {
        const Rect whole{left, bottom, wordsWidth, height};
        options.pivot = pivotIn(anchor, whole);
        renderer.drawTexture(*texture_, whole, options);
        if (!strip) return;
    }
    const Texture& picture = strip->texture();
    const float stripWidth = float(picture.width());
    float pen = left + wordsWidth;
    for (char c : number) {
        const DigitStrip::Glyph& g = strip->glyph(c);
        const Rect cell{pen, bottom, float(g.width) * unit, height};
        options.source = {float(g.x) / stripWidth, 0, float(g.width) / stripWidth, 1};
        options.pivot = pivotIn(anchor, cell);
        renderer.drawTexture(picture, cell, options);
        pen += float(g.advance) * unit;
    }
}

}  // namespace nf
