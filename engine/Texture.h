// A picture the renderer can draw, owned: SVG rasterisations, text, digit strips, decoded PNG files.
#pragma once
#include <filesystem>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace nf {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Texture {
public:
    // Uploads the pixels; nullptr if there are none or the upload fails.
    static std::unique_ptr<Texture> fromSurface(SDL_Renderer* renderer, const SurfacePtr& surface);

    Texture(SDL_Texture* texture, int width, int height) : texture_(texture), width_(width), height_(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Texture* sdl() const { return texture_; }

private:
    SDL_Texture* texture_;
    int width_;
    int height_;
};

// Decodes a PNG file into a texture of the current renderer; nullptr and one log line if it cannot.
std::unique_ptr<Texture> loadTexture(const std::filesystem::path& file);

}  // namespace nf
