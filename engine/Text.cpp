#include "engine/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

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
    // With an ascent of 90 and a cap height of 70, one line's capitals reach from 20 to 90 below
    // the top, so the middle is (180 - 70) / 2 = 55. A second line with a skip of 120 moves it
    // down by half of that, to 115.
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

// The widest line of a text, in the font's pixels.
int widestLine(const SizedFont& f, std::string_view text) {
    int widest = 0;
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string line(text.substr(begin, end - begin));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f.font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        begin = end + 1;
    }
    return widest;
}

// The longest start of the line that fits with an ellipsis after it (the ellipsis alone when none does).
std::string cutLine(const SizedFont& f, std::string_view line, int limit) {
    static constexpr std::string_view ellipsis = "\u2026";
    if (widestLine(f, line) <= limit) return std::string(line);
    std::vector<std::size_t> ends;  // where each character ends, so that no character is split
    for (std::size_t i = 1; i <= line.size(); ++i)
        if (i == line.size() || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ends.push_back(i);
    const auto withEllipsis = [&](std::size_t keep) {
        std::string_view start = line.substr(0, keep);
        while (!start.empty() && start.back() == ' ') start.remove_suffix(1);
        return std::string(start) + std::string(ellipsis);
    };
    std::size_t fits = 0, tooWide = ends.size();  // counts of characters kept
    while (tooWide - fits > 1) {
        const std::size_t middle = (fits + tooWide) / 2;
        (widestLine(f, withEllipsis(ends[middle - 1])) <= limit ? fits : tooWide) = middle;
    }
    return withEllipsis(fits == 0 ? 0 : ends[fits - 1]);
}
}  // namespace

Text::Text(const Text& o)
    : text_(o.text_), words_(o.words_), size_(o.size_), face_(o.face_), align_(o.align_), number_(o.number_),
      lines_(o.lines_), fitWidth_(o.fitWidth_) {}

void Text::setText(std::string_view text) {
    if (text == text_) return;
    const std::size_t number = numberStart(text);
    const std::string_view words = number == std::string_view::npos ? text : text.substr(0, number);
    // A new number after the same words keeps their texture.
    if (!(number_ && number != std::string_view::npos && number > 0 && words == words_)) stale_ = true;
    text_.assign(text);
    ++revision_;
    number_ = number != std::string_view::npos;
    const std::string_view wordsBefore = number_ && number > 0 ? words : std::string_view();
    if (wordsBefore != words_) {
        words_.assign(wordsBefore);
        wordsWidths_[0] = wordsWidths_[1] = {};
    }
    lines_ = 1 + int(std::count(text_.begin(), text_.end(), '\n'));
}

void Text::setNumber(long long value) {
    // The longest long long takes 20 characters with its sign. to_chars writes no terminator, so
    // the length comes from the end it returns.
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
    // A single line looks the same in each alignment; only its left edge moves, and draw works
    // that out anew.
    if (lines_ > 1) stale_ = true;
}

Text::Box Text::box(float size) const {
    SizedFont* font = Renderer::current().fonts().at(face_, measuredPixels);
    if (!font || text_.empty()) return {};
    int widest = 0, h = 0;
    if (lines_ == 1) {
        TTF_SizeUTF8(font->font, text_.c_str(), &widest, &h);
    } else {
        // The <= also visits the empty piece after a final newline. For "a\nbc" begin goes 0, 2, 5
        // and the loop ends, as end is capped at the size, 4.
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

bool Text::prepareTexture(Renderer& renderer, SizedFont& font, int pixels, Part part) {
    if (!stale_ && texturePixels_ == pixels && texturePart_ == part) return texture_ != nullptr;
    stale_ = false;
    texturePixels_ = pixels;
    texturePart_ = part;
    const std::string& shown = part == Part::Whole ? text_ : part == Part::Words ? words_ : cut_;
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

int Text::askedPixels(const Renderer& renderer) const {
    return std::clamp(int(std::lround(size_ * renderer.letterbox().scale)), 1, largestPixels);
}

int Text::widthAt(Renderer& renderer, SizedFont& font, int pixels) {
    const DigitStrip* strip = number_ ? renderer.fonts().digits(font, renderer.sdlRenderer()) : nullptr;
    if (!strip) return widestLine(font, text_);
    int width = strip->advance(std::string_view(text_).substr(words_.size()));
    if (words_.empty()) return width;
    WordsWidth* known = std::find_if(std::begin(wordsWidths_), std::end(wordsWidths_),
                                     [&](const WordsWidth& w) { return w.pixels == pixels; });
    if (known == std::end(wordsWidths_)) {
        wordsWidths_[1] = wordsWidths_[0];
        wordsWidths_[0] = {pixels, widestLine(font, words_)};
        known = &wordsWidths_[0];
    }
    return width + known->width;
}

void Text::cutToFit(SizedFont& font, int limit) {
    std::string cut;
    for (std::size_t begin = 0; begin <= text_.size();) {
        const std::size_t end = std::min(text_.find('\n', begin), text_.size());
        if (begin > 0) cut += '\n';
        cut += cutLine(font, std::string_view(text_).substr(begin, end - begin), limit);
        begin = end + 1;
    }
    if (cut == cut_) return;
    cut_ = std::move(cut);
    stale_ = true;
}

// Worked out again only when the text, its size or its width changes; a number that fits, or that shrank
// before, is measured on its digit strip without allocating.
Text::Fitting Text::fit(Renderer& renderer, int asked) {
    if (fitWidth_ <= 0) return {asked, 0, false};
    const int limit = std::max(1, int(std::floor(fitWidth_ * renderer.letterbox().scale)));
    const FitKey key{revision_, asked, limit};
    if (key == fitKey_) return fitted_;
    fitKey_ = key;
    fitted_ = {asked, 0, false};
    SizedFont* font = renderer.fonts().at(face_, asked);
    if (!font) return fitted_;
    fitted_.width = widthAt(renderer, *font, asked);
    if (fitted_.width <= limit) return fitted_;
    const int smallest = std::max(1, int(std::ceil(float(asked) * smallestShare)));
    // Widths grow about in proportion to the size, so the first guess is the answer or next to it; glyphs
    // snapped to whole pixels may let one size more fit.
    const auto widthAtSize = [&](int pixels) {
        SizedFont* sized = renderer.fonts().at(face_, pixels);
        return sized ? widthAt(renderer, *sized, pixels) : limit + 1;
    };
    const int guess = int(float(asked) * float(limit) / float(fitted_.width));
    for (int pixels = std::min(asked - 1, std::max(smallest, guess)); pixels >= smallest; --pixels) {
        const int width = widthAtSize(pixels);
        if (width > limit) continue;
        fitted_ = {pixels, width, false};
        if (pixels == guess && pixels + 1 < asked)
            if (const int larger = widthAtSize(pixels + 1); larger <= limit) fitted_ = {pixels + 1, larger, false};
        return fitted_;
    }
    font = renderer.fonts().at(face_, smallest);
    if (!font) return fitted_;
    cutToFit(*font, limit);
    fitted_ = {smallest, widestLine(*font, cut_), true};
    return fitted_;
}

Text::Shown Text::shown(Renderer& renderer) {
    if (text_.empty() || size_ <= 0) return {};
    const int asked = askedPixels(renderer);
    Fitting f = fit(renderer, asked);
    if (fitWidth_ <= 0)
        if (SizedFont* font = renderer.fonts().at(face_, asked)) f.width = widthAt(renderer, *font, asked);
    const float unit = 1.0f / renderer.letterbox().scale;
    return {float(f.pixels) * unit, float(f.width) * unit, f.cut ? std::string_view(cut_) : std::string_view(text_)};
}

void Text::draw(Renderer& renderer, Vec2 anchor, const Color& color, float rotation) {
    if (size_ <= 0 || color.a <= 0) return;
    if (renderer.preparing() != Renderer::Preparing::No && renderer.preparingTimeIsUp()) return;
    if (text_.empty()) {
        // A label filled in play mostly counts something: its digits are made ready.
        if (renderer.preparing() == Renderer::Preparing::No) return;
        if (SizedFont* font = renderer.fonts().at(face_, askedPixels(renderer)))
            renderer.fonts().digits(*font, renderer.sdlRenderer());
        return;
    }
    const Fitting fitting = fit(renderer, askedPixels(renderer));
    const int pixels = fitting.pixels;
    // Hidden words are made ready only where their picture is small, measured without opening their size.
    if (renderer.preparing() == Renderer::Preparing::Small && !(number_ && words_.empty() && !fitting.cut)) {
        const Box b = box(float(pixels));
        if (!TextureCache::small(int(std::lround(b.width)), int(std::lround(b.height)))) return;
    }
    SizedFont* font = renderer.fonts().at(face_, pixels);
    if (!font) return;
    const DigitStrip* strip =
        number_ && !fitting.cut ? renderer.fonts().digits(*font, renderer.sdlRenderer()) : nullptr;
    const bool words = !strip || !words_.empty();
    const Part part = fitting.cut ? Part::Cut : strip ? Part::Words : Part::Whole;
    if (words && !prepareTexture(renderer, *font, pixels, part)) return;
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
