#include "platform/Device.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>
#include <string_view>

#include "engine/Log.h"

namespace nf::device {

void openLink(const std::string& link) {
    if (SDL_OpenURL(link.c_str()) != 0) Log::warn("cannot open " + link + ": " + SDL_GetError());
}

std::string whereSharedPictureWent(const std::filesystem::path& picture) {
    if (picture.empty()) return {};
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(picture, ec);
    std::string shown = (ec ? picture : whole).lexically_normal().string();
    // The home folder as the player knows it, which keeps the line short enough to read.
    const char* home = std::getenv("HOME");
    const std::string_view prefix = home ? home : "";
    if (!prefix.empty() && prefix != "/" && shown.starts_with(prefix) && shown.size() > prefix.size() &&
        shown[prefix.size()] == '/')
        shown = "~" + shown.substr(prefix.size());
    return "Screenshot saved as " + shown;
}

// The picture already lies in the save folder, where the player finds it.
void share(const std::string& text, const std::filesystem::path&) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::warn(std::string("cannot put the shared text on the clipboard: ") + SDL_GetError());
}

void keepScreenAwake(bool awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace nf::device
