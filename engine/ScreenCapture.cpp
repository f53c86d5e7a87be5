#include "engine/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/WholeFile.h"

namespace nf {

namespace {
ScreenCapture* g_current = nullptr;

// An SDL stream that appends what is written to a string, so the encoded picture can be written whole.
SDL_RWops* intoString(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // The encoder only ever asks where it is; writing goes to the end.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END
                   ? Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size())
                   : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

void writePng(SDL_Surface* picture, const std::filesystem::path& file) {
    std::string png;
    SDL_RWops* out = intoString(png);
    if (!out || IMG_SavePNG_RW(picture, out, 1) != 0) {
        Log::warn("cannot write the screenshot " + Log::quoted(file.string()) + ": " + IMG_GetError());
        return;
    }
    if (const std::string why = writeWholeFile(file, png); !why.empty())
        Log::warn("cannot write the screenshot " + Log::quoted(file.string()) + ": " + why);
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
    ++framesCaptured_;
}

}  // namespace nf
