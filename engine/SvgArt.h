// One SVG picture: the file's bytes, its natural size, and its rasterisations at the pixel widths it is
// drawn at, shared by every sprite and image that shows it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/Vec2.h"

struct SDL_Renderer;

namespace nf {

struct Color;

class SvgArt {
public:
    // Reads the file under the assets folder (parsed here only if it declares no size); a missing or broken
    // one logs one line, here or when first drawn, and becomes a placeholder.
    explicit SvgArt(const std::string& path);
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    bool placeholder() const { return bytes_.empty(); }
    // Natural size in art pixels: as declared, else measured (a missing or unmeasurable one counts as 100 x 100).
    Vec2 size() const { return size_; }

    // The picture this many pixels wide (the height keeps its proportions), made on first use; with a
    // baked tint, a copy with the tint multiplied into its pixels, made from the untinted one's (for the
    // software renderer, which keeps them; without, the renderer tints while it draws). nullptr if it
    // cannot be made. frame is the renderer's count of frames, which marks the picture as used.
    const Texture* raster(SDL_Renderer* renderer, int width, std::uint64_t frame, const Color* bakedTint = nullptr);
    // Lets go of the sizes and tints last used before this frame, or, for small pictures (at most
    // smallPixels pixels), before smallFrame; an untinted picture stays while a tinted copy of it does.
    void letGoUnusedBefore(std::uint64_t frame, std::uint64_t smallFrame, int smallPixels);
    // SVG rasterisations made so far; sprites that share a size share one, whatever their tints.
    int rasterisations() const { return rasterisations_; }

private:
    static constexpr std::uint32_t untinted = 0xffffffff;
    struct Raster {
        int width;
        std::uint32_t tint;  // RGBA bytes
        std::uint64_t lastUsed;
        std::unique_ptr<Texture> texture;
    };
    Raster* find(int width, std::uint32_t tint);

    std::string path_;
    std::vector<char> bytes_;
    Vec2 size_{100, 100};
    std::vector<Raster> rasters_;
    int rasterisations_ = 0;
};

}  // namespace nf
