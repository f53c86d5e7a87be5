#include "engine/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace nf {

namespace {
ScreenCapture* g_current = nullptr;

void writePng(SDL_Surface* picture, const std::filesystem::path& file) {
    // Written beside the target, then renamed over it: a reader sees the old file or the new one, whole.
    auto partial = file;
    partial += ".part" + std::to_string(::getpid());
    std::error_code ec;
    if (IMG_SavePNG(picture, partial.c_str()) != 0) {
        Log::warn("cannot write the screenshot " + file.string() + ": " + IMG_GetError());
        std::filesystem::remove(partial, ec);
        return;
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        Log::warn("cannot write the screenshot " + file.string() + ": " + ec.message());
        std::filesystem::remove(partial, ec);
    }
}
}  // namespace

ScreenCapture& ScreenCapture::current() { return *g_current; }
ScreenCapture::ScreenCapture() { g_current = this; }
ScreenCapture::~ScreenCapture() {
    if (g_current == this) g_current = nullptr;
}

void ScreenCapture::captureScreenshot(const std::filesystem::path& file) { current().requests_.push_back(file); }

void ScreenCapture::endFrame(Renderer& renderer) {
    if (requests_.empty()) return;
    // Not drawn this frame: wait for the next one, unless nothing can be drawn at all.
    if (!renderer.drawing() && renderer.sdlRenderer()) return;
    SDL_Surface* picture = renderer.readPicture();
    for (const auto& file : requests_)
        if (picture) writePng(picture, file);
        else Log::warn("no picture for the screenshot " + file.string());
    SDL_FreeSurface(picture);
    requests_.clear();
}

}  // namespace nf
