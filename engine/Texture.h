// A picture the renderer can draw, owned: SVG rasterisations, text, digit strips, decoded PNG files.
//
// - With the software renderer a texture keeps its pixels as ARGB8888 with their runs of alpha, which the
//   renderer blits straight onto its target for plain one-to-one copies (several times faster than its own
//   blend); the renderer's texture is made only when a turned, scaled or tinted copy first asks for it, from
//   the pixels as they came, so those copies look as they always have.
// - With any other renderer only the renderer's texture exists.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace nf {

class AlphaRuns;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Texture {
public:
    // Uploads the pixels (or, for the software renderer, keeps an encoded copy); nullptr if there are none
    // or that fails.
    static std::unique_ptr<Texture> fromSurface(SDL_Renderer* renderer, const SurfacePtr& surface);
    // The same, taking the surface over: for the software renderer an RGBA32 picture is reordered where it
    // lies instead of copied, so that a large picture is never held twice while it is made.
    static std::unique_ptr<Texture> take(SDL_Renderer* renderer, SurfacePtr surface);
    // An opaque ARGB8888 picture, black at first, that its owner draws into where it lies and then calls
    // pixelsRewritten(): a picture remade now and then without a new texture (a kept screen capture). Its
    // pixels are kept with any renderer.
    static std::unique_ptr<Texture> rewritable(SDL_Renderer* renderer, int width, int height);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The renderer's texture, made on first ask where the pixels are kept; nullptr if it cannot be made.
    SDL_Texture* sdl() const;
    // The software renderer's blit source: ARGB8888 pixels and their runs; nullptr elsewhere.
    const SDL_Surface* blitPixels() const { return pixels_.get(); }
    const AlphaRuns* blitRuns() const { return runs_.get(); }
    // A rewritable texture's pixels, to be drawn into with every alpha left at 255.
    SDL_Surface* rewritablePixels() { return pixels_.get(); }
    // The pixels were rewritten: the renderer's texture, if one was made, takes them.
    void pixelsRewritten();
    // A copy with every channel multiplied by the tint's (RGBA bytes), as the renderer's colour and alpha
    // modulation would while drawing; made from the kept pixels, so only where they are kept (else nullptr).
    std::unique_ptr<Texture> tinted(std::uint32_t rgba) const;
    // The software drawing queue's batch that last copied from it (0: none), so that it is drawn before
    // the texture goes.
    void markQueued(std::uint64_t batch) const { queuedBatch_ = batch; }
    std::uint64_t queuedBatch() const { return queuedBatch_; }
    // Tells these pixels apart from those of every other texture and from these before they were rewritten:
    // a number never given twice, unlike an address.
    std::uint64_t stamp() const { return stamp_; }
    // The renderer's frame whose recorded calls last copied from it, so that they are drawn before it goes.
    void markRecorded(std::uint64_t frame) const { recordedIn_ = frame; }
    std::uint64_t recordedIn() const { return recordedIn_; }

private:
    Texture(SDL_Renderer* renderer, SDL_Texture* texture, SurfacePtr pixels, std::uint32_t format);
    // A software texture of these ARGB8888 pixels, which came in this format.
    static std::unique_ptr<Texture> kept(SDL_Renderer* renderer, SurfacePtr argb, std::uint32_t format);

    SDL_Renderer* renderer_;
    mutable SDL_Texture* texture_;
    SurfacePtr storage_;  // the surface whose memory pixels_ uses, when it was taken over
    SurfacePtr pixels_;
    std::unique_ptr<AlphaRuns> runs_;
    std::uint32_t format_;  // the pixel order the picture came in
    mutable std::uint64_t queuedBatch_ = 0;
    mutable std::uint64_t recordedIn_ = 0;
    std::uint64_t stamp_;
    int width_ = 0;
    int height_ = 0;
};

// Whether this renderer draws with the CPU into a surface (then tints are baked and plain copies blitted).
bool isSoftwareRenderer(SDL_Renderer* renderer);

// Decodes a PNG file into a texture of the current renderer; nullptr and one log line if it cannot.
std::unique_ptr<Texture> loadTexture(const std::filesystem::path& file);

}  // namespace nf
