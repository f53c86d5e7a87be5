// The browser's side of links and shares. The game acts on a click within the same animation frame, while the
// page still holds the click's user activation, so the tab, the clipboard and the download are allowed.
#include "platform/Device.h"

#include <emscripten.h>

#include <system_error>

#include "engine/Log.h"

namespace nf::device {

namespace {

// noopener: the shop's page gets no handle on the game's page.
EM_JS(void, openTab, (const char* link), { window.open(UTF8ToString(link), "_blank", "noopener,noreferrer"); });

EM_JS(void, copyToClipboard, (const char* text), { Module.numberfallPage.copyText(UTF8ToString(text)); });

EM_JS(void, offerDownload, (const char* path, const char* name), {
    Module.numberfallPage.download(UTF8ToString(path), UTF8ToString(name), "image/png");
});

EM_JS(void, setScreenAwake, (int awake), { Module.numberfallPage.keepScreenAwake(awake !== 0); });

}  // namespace

void keepScreenAwake(bool awake) { setScreenAwake(awake ? 1 : 0); }

void openLink(const std::string& link) { openTab(link.c_str()); }

std::string whereSharedPictureWent(const std::filesystem::path& picture) {
    if (picture.empty()) return {};
    return "Screenshot offered as a download";
}

void share(const std::string& text, const std::filesystem::path& picture) {
    copyToClipboard(text.c_str());
    std::error_code ec;
    if (picture.empty() || !std::filesystem::is_regular_file(picture, ec)) {
        Log::warn("share: no picture at " + picture.string() + ", only the text was shared");
        return;
    }
    offerDownload(picture.c_str(), picture.filename().c_str());
}

}  // namespace nf::device
