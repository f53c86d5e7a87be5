/*
 * Queues screenshot requests and, once a frame has been drawn, writes them as PNG files and can
 * keep a scaled copy in a texture. captureScreenshot only fills a fixed array; endFrame later
 * encodes from the renderer's pixels and empties it. prepare readies the PNG writer, the surface
 * views and the expected texture ahead of time, through the same helpers a capture uses, and these
 * reuse whatever still fits.
 */
#include "engine/ScreenCapture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "engine/CurrentInstance.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/WholeFile.h"

namespace nf {

namespace {

struct Encoding {
    PngWriter& png;
    const PixelRows& picture;
};

// Reaches the writer and picture through the untyped context, which points at a local of endFrame
// and so is valid only during the writeWholeFile call.
const char* encode(WholeFileStream& out, void* context) {
    auto& e = *static_cast<Encoding*>(context);
    return e.png.write(
        e.picture,
        [](void* stream, const std::uint8_t* bytes, std::size_t size) {
            return static_cast<WholeFileStream*>(stream)->write(bytes, size);
        },
        &out);
}

// Compares address and layout, not contents: a view copies nothing, so one that matches already
// shows newly drawn pixels.
bool sameView(const SDL_Surface* view, const void* pixels, int width, int height, int pitch) {
    return view && view->pixels == pixels && view->w == width && view->h == height && view->pitch == pitch;
}

// SDL borrows the pixels here, so they must outlive the view, and freeing the view leaves them
// alone.
SDL_Surface* xrgbView(void* pixels, int width, int height, int pitch) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
}
}  // namespace

ScreenCapture& ScreenCapture::current() { return CurrentInstance<ScreenCapture>::get(); }
ScreenCapture::ScreenCapture() { CurrentInstance<ScreenCapture>::set(*this); }
ScreenCapture::~ScreenCapture() {
    CurrentInstance<ScreenCapture>::clear(*this);
}

void ScreenCapture::captureScreenshot(const std::filesystem::path& file, Vec2 keptSize) {
    ScreenCapture& self = current();
    const std::string& name = file.native();
    if (self.requests_ == maxRequestsAFrame) {
        Log::warn("too many screenshots asked in one frame; not written: " + Log::quoted(name));
        return;
    }
    // A length equal to the array's size is refused too, because the terminating zero copied below
    // needs a place.
    if (name.size() >= sizeof(Request::file)) {
        Log::warn("the screenshot's name is too long: " + Log::quoted(name));
        return;
    }
    Request& request = self.request_[std::size_t(self.requests_++)];
    std::memcpy(request.file, name.c_str(), name.size() + 1);
    request.keptSize = keptSize;
}

void ScreenCapture::endFrame(Renderer& renderer) {
    if (requests_ == 0) return;
    // Not drawn this frame: wait for the next one, unless nothing can be drawn at all.
    if (!renderer.drawing() && renderer.sdlRenderer()) return;
    const PixelRows picture = renderer.drawnPicture();
    Vec2 keptSize;
    for (const Request& request : std::span(request_.data(), std::size_t(requests_))) {
        if (!picture.pixels) {
            Log::warn("no picture for the screenshot " + Log::quoted(request.file));
            continue;
        }
        Encoding encoding{png_, picture};
        if (const std::string why = writeWholeFile(request.file, &encode, &encoding); !why.empty())
            Log::warn("cannot write the screenshot " + Log::quoted(request.file) + ": " + why);
        // The last request with a positive size wins: 200x100, then 0x0, then 300x150 keeps
        // 300x150. A failed file write does not prevent keeping.
        if (request.keptSize.x > 0 && request.keptSize.y > 0) keptSize = request.keptSize;
    }
    if (picture.pixels && keptSize.x > 0) keep(renderer, picture, keptSize);
    // Failed requests are dropped as well, not tried again next frame.
    requests_ = 0;
    ++framesCaptured_;
}

void ScreenCapture::prepare(Renderer& renderer) {
    const PixelRows target = renderer.pictureRows();
    png_.prepare(target.pixels ? target.width : renderer.letterbox().width);
    if (target.pixels) viewDrawn(target);
    if (expectedKept_.x > 0 && expectedKept_.y > 0) keptOfSize(renderer, expectedKept_);
}

bool ScreenCapture::keptOfSize(Renderer& renderer, Vec2 keptSize) {
    // At the output's scale, as the picture itself was drawn, so that it is shown one to one.
    const float scale = renderer.letterbox().scale;
    // At scale 0.5 a width of 301 gives 150.5, rounded to 151; a tiny size still gets one pixel.
    const int width = std::max(1, int(std::lround(keptSize.x * scale)));
    const int height = std::max(1, int(std::lround(keptSize.y * scale)));
    if (!kept_ || kept_->width() != width || kept_->height() != height) {
        // The old view points into the old texture's pixels, so it goes first.
        keptView_.reset();
        kept_ = Texture::rewritable(renderer.sdlRenderer(), width, height);
        if (SDL_Surface* pixels = kept_ ? kept_->rewritablePixels() : nullptr)
            keptView_.reset(xrgbView(pixels->pixels, width, height, pixels->pitch));
    }
    return keptView_ != nullptr;
}

void ScreenCapture::viewDrawn(const PixelRows& picture) {
    void* drawn = const_cast<std::uint8_t*>(picture.pixels);
    if (!sameView(drawnView_.get(), drawn, picture.width, picture.height, picture.pitch))
        drawnView_.reset(xrgbView(drawn, picture.width, picture.height, picture.pitch));
}

void ScreenCapture::keep(Renderer& renderer, const PixelRows& picture, Vec2 keptSize) {
    const bool kept = keptOfSize(renderer, keptSize);
    viewDrawn(picture);
    // The linear scaling the software renderer gives a scaled copy of a texture.
    if (!kept || !drawnView_ || SDL_SoftStretchLinear(drawnView_.get(), nullptr, keptView_.get(), nullptr) != 0) {
        Log::error(std::string("cannot keep the captured picture: ") + SDL_GetError());
        // Both are dropped so that the next keptOfSize builds them anew; a texture of the right
        // size left without its view would skip that.
        kept_.reset();
        keptView_.reset();
        return;
    }
    SDL_Surface& pixels = *kept_->rewritablePixels();
    for (int y = 0; y < pixels.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels.pixels) + y * pixels.pitch);
        // The views' format carries no alpha, so the top byte is set to opaque by hand.
        for (int x = 0; x < pixels.w; ++x) row[x] |= 0xff000000u;
    }
    kept_->pixelsRewritten();
}

}  // namespace nf
