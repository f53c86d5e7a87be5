#include "platform/Phone.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"
#include "platform/Device.h"
#include "platform/PhoneBridgeDesktop.h"

namespace nf::phone {

namespace {
PhoneBridge* g_installed = nullptr;

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }
}  // namespace

PhoneBridge& bridge() { return g_installed ? *g_installed : desktopBridge(); }

void setBridge(PhoneBridge* bridge) { g_installed = bridge; }

void openUrl(std::string_view url) {
    // A link is only ever opened in a browser, never as a file or a program. Control characters have no
    // place in a link, and a line break would forge lines of the log.
    if (!url.starts_with("https://") || std::any_of(url.begin(), url.end(), isControl)) {
        std::string shown(url);
        std::replace_if(shown.begin(), shown.end(), isControl, '?');
        Log::warn("not opening '" + shown + "': only https:// links are opened");
        return;
    }
    const std::string link(url);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        Log::info("no window, not opening " + link);
        return;
    }
    device::openLink(link);
}

}  // namespace nf::phone
