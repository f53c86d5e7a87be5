/*
 * Rasterises SVG bytes into RGBA32 surfaces, either whole or as horizontal bands drawn on several
 * threads and joined, and reads a picture's declared size without rasterising it. A small scanner
 * takes the root tag's attributes as views into the text. From them the size query picks width and
 * height or the view box, and the banded path writes one document per band whose view box shows
 * just that band's rows. Where the tag, the size or a finished band does not fit, banding yields
 * null and the picture is rasterised whole.
 */
#include "engine/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/ParseNumber.h"

namespace nf {

namespace {

// Below this a picture rasterises in a few milliseconds, faster than threads start.
constexpr long bandedFromPixels = 256 * 256;
// 95 rows give 95 / 48 = 1 band, so the picture stays whole; 96 rows allow two.
constexpr int fewestRowsPerBand = 48;
constexpr int mostBands = 8;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool threadsAvailable = false;
#else
constexpr bool threadsAvailable = true;
#endif

// The attributes of the root <svg> tag, as they stand in the text.
struct RootTag {
    struct Attribute {
        std::string_view name, value;
        char quote;
    };
    std::size_t open = 0;   // of "<svg"
    std::size_t close = 0;  // of the '>' that ends the tag
    std::vector<Attribute> attributes;

    // The first of duplicate attributes wins. An absent attribute and an empty one both give an
    // empty view; has() tells them apart. The views point into the scanned text, which must
    // outlive the tag.
    std::string_view value(std::string_view name) const {
        for (const auto& a : attributes)
            if (a.name == name) return a.value;
        return {};
    }
    bool has(std::string_view name) const {
        return std::any_of(attributes.begin(), attributes.end(), [&](const Attribute& a) { return a.name == name; });
    }
};

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Null when there is no <svg> tag or its attributes are not name="value" pairs.
std::optional<RootTag> rootTag(std::string_view text) {
    RootTag tag;
    tag.open = text.find("<svg");
    if (tag.open == std::string_view::npos) return std::nullopt;
    // This may be a '>' inside a quoted value. The closing quote then lies past end, and the tag
    // is refused below rather than cut short.
    tag.close = text.find('>', tag.open);
    if (tag.close == std::string_view::npos) return std::nullopt;
    std::size_t at = tag.open + 4;
    std::size_t end = text[tag.close - 1] == '/' ? tag.close - 1 : tag.close;
    // Refuses a longer tag name that merely starts with the same four characters.
    if (at < end && !space(text[at])) return std::nullopt;
    while (true) {
        while (at < end && space(text[at])) ++at;
        if (at >= end) return tag;
        const std::size_t nameBegin = at;
        while (at < end && text[at] != '=' && !space(text[at])) ++at;
        const std::string_view name = text.substr(nameBegin, at - nameBegin);
        while (at < end && space(text[at])) ++at;
        if (at >= end || text[at] != '=') return std::nullopt;
        ++at;
        while (at < end && space(text[at])) ++at;
        if (at >= end || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
        const char quote = text[at++];
        const std::size_t valueEnd = text.find(quote, at);
        if (valueEnd == std::string_view::npos || valueEnd >= end) return std::nullopt;
        tag.attributes.push_back({name, text.substr(at, valueEnd - at), quote});
        at = valueEnd + 1;
    }
}

// Zero, negative and unparsed lengths count as undeclared.
std::optional<float> length(std::string_view v) {
    if (v.ends_with("px")) v.remove_suffix(2);
    const std::optional<float> parsed = parseFloat(v);
    if (!parsed || *parsed <= 0) return std::nullopt;
    return parsed;
}

struct ViewBox {
    float x, y, w, h;
};

std::optional<ViewBox> viewBox(const RootTag& tag) {
    // Copied because sscanf needs a terminated string, which a view into the file is not.
    std::string box(tag.value("viewBox"));
    std::replace(box.begin(), box.end(), ',', ' ');
    ViewBox v{};
    if (std::sscanf(box.c_str(), "%f %f %f %f", &v.x, &v.y, &v.w, &v.h) == 4 && v.w > 0 && v.h > 0) return v;
    return std::nullopt;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The text with the root tag's size and view box replaced: the rows from top to top + height of the picture.
std::string bandText(std::string_view text, const RootTag& tag, Vec2 size, const ViewBox& box, double top,
                     double height) {
    std::string out(text.substr(0, tag.open));
    out += "<svg";
    for (const auto& a : tag.attributes) {
        if (a.name == "width" || a.name == "height" || a.name == "viewBox") continue;
        out += ' ';
        out.append(a.name);
        out += '=';
        out += a.quote;
        out.append(a.value);
        out += a.quote;
    }
    // For size 100 x 100 and view box 0 0 50 50 this is 0.5, so top 25 and height 25 give the view
    // box 0 12.5 50 12.5.
    const double unitsPerPixel = box.h / size.y;
    out += " width=\"" + number(size.x) + "\" height=\"" + number(height) + "\" viewBox=\"" + number(box.x) + ' ' +
           number(box.y + top * unitsPerPixel) + ' ' + number(box.w) + ' ' + number(height * unitsPerPixel) + '"';
    // The rest of the document goes into each band unchanged; the narrowed view box alone selects
    // the rows.
    out.append(text.substr(text[tag.close - 1] == '/' ? tag.close - 1 : tag.close));
    return out;
}

// A width of 0 means the natural size. The stream reads data in place, so the bytes must stay
// alive during the call. Converting to RGBA32 gives the four bytes per pixel that joining the
// bands relies on.
SurfacePtr rasteriseText(const char* data, std::size_t size, int width) {
    SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
    if (!in) return nullptr;
    SurfacePtr surface(width > 0 ? IMG_LoadSizedSVG_RW(in, width, 0) : IMG_LoadSVG_RW(in));
    SDL_RWclose(in);
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Null when the picture is better rasterised whole.
SurfacePtr rasteriseInBands(const std::vector<char>& bytes, int width) {
    const std::string_view text(bytes.data(), bytes.size());
    const std::optional<RootTag> tag = rootTag(text);
    // A view box of another shape is stretched to the picture, which bands keep; one kept in proportion and
    // aligned inside it would be aligned inside every band instead.
    if (!tag || tag->has("preserveAspectRatio")) return nullptr;
    const std::optional<ViewBox> box = viewBox(*tag);
    const bool sized = tag->has("width") || tag->has("height");
    const std::optional<float> w = length(tag->value("width")), h = length(tag->value("height"));
    // If either width or height is present, both must be usable; with neither, the view box has to
    // supply the size.
    if (sized ? !(w && h) : !box) return nullptr;
    const Vec2 size = sized ? Vec2{*w, *h} : Vec2{box->w, box->h};
    const ViewBox view = box.value_or(ViewBox{0, 0, size.x, size.y});

    // As the rasteriser sizes its picture.
    const float scale = float(width) / size.x;
    const int pictureWidth = int(std::ceil(size.x * scale)), pictureHeight = int(std::ceil(size.y * scale));
    // hardware_concurrency may return 0 when the count is unknown; that becomes one thread, hence
    // no bands.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const int bands = std::min({int(threads), mostBands, pictureHeight / fewestRowsPerBand});
    if (bands < 2 || long(pictureWidth) * pictureHeight < bandedFromPixels) return nullptr;

    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, pictureWidth, pictureHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!picture) return nullptr;
    // Sized before any thread starts, so each band writes its own slot without a lock.
    std::vector<SurfacePtr> pieces(static_cast<std::size_t>(bands));
    // Neighbouring bands share a boundary, so rounding leaves no gap or overlap: 200 rows in 3
    // bands start at 0, 66 and 133.
    auto rowOf = [&](int band) { return pictureHeight * band / bands; };
    auto rasteriseBand = [&](int band) {
        // Picture rows are divided by scale to get rows of the declared size. At scale 2 with 1024
        // rows in 8 bands, band 1 starts at row 128, so top is 64 and height 64; rasterising at
        // the full width doubles them back.
        const std::string piece = bandText(text, *tag, size, view, rowOf(band) / double(scale),
                                           (rowOf(band + 1) - rowOf(band)) / double(scale));
        pieces[std::size_t(band)] = rasteriseText(piece.data(), piece.size(), width);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(bands));
    // Declared outside the try so that the handler resumes at the band whose thread did not start.
    // Band 0 is left to the calling thread.
    int band = 1;
    try {
        for (; band < bands; ++band) helpers.emplace_back(rasteriseBand, band);
    } catch (const std::system_error&) {
        for (; band < bands; ++band) rasteriseBand(band);  // no thread to spare: this one does the rest
    }
    rasteriseBand(0);
    // The helpers use this function's locals by reference and fill pieces, so all must finish
    // before the joining below or any return.
    for (auto& helper : helpers) helper.join();

    for (band = 0; band < bands; ++band) {
        const SDL_Surface* piece = pieces[std::size_t(band)].get();
        const int rows = rowOf(band + 1) - rowOf(band);
        // A piece may be taller than its band, since heights are rounded up; the extra rows are
        // ignored. Another width or too few rows would make the copy read wrong memory.
        if (!piece || piece->w != pictureWidth || piece->h < rows) return nullptr;
        for (int row = 0; row < rows; ++row)
            std::memcpy(static_cast<char*>(picture->pixels) + std::ptrdiff_t(rowOf(band) + row) * picture->pitch,
                        static_cast<const char*>(piece->pixels) + std::ptrdiff_t(row) * piece->pitch,
                        std::size_t(pictureWidth) * 4);
    }
    return picture;
}

}  // namespace

SurfacePtr rasteriseSvg(const std::vector<char>& bytes, int width, bool inBands) {
    if (inBands && threadsAvailable && width > 0)
        if (SurfacePtr banded = rasteriseInBands(bytes, width)) return banded;
    // SDL keeps errors per thread. This attempt runs on the calling thread, so a caller can read
    // IMG_GetError after a null.
    return rasteriseText(bytes.data(), bytes.size(), width);
}

// With width alone and a view box of 0 0 64 32, the answer is 64 x 32. No value means the caller
// has to rasterise to learn the size.
std::optional<Vec2> declaredSvgSize(const std::vector<char>& bytes) {
    const std::optional<RootTag> tag = rootTag(std::string_view(bytes.data(), bytes.size()));
    if (!tag) return std::nullopt;
    const std::optional<float> w = length(tag->value("width")), h = length(tag->value("height"));
    if (w && h) return Vec2{*w, *h};
    if (const std::optional<ViewBox> box = viewBox(*tag)) return Vec2{box->w, box->h};
    return std::nullopt;
}

}  // namespace nf
