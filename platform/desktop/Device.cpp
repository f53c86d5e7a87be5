#include "platform/Device.h"

#include <SDL.h>

#include "engine/Log.h"

namespace nf::device {

void openLink(const std::string& link) {
    if (SDL_OpenURL(link.c_str()) != 0) Log::warn("cannot open " + link + ": " + SDL_GetError());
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
