// What the machine the game runs on does with a link or a share: the desktop's browser and clipboard, or, in
// the browser build, the page's own tab opener, clipboard, downloads and screen wake lock. Callers have checked what they pass.
#pragma once
#include <filesystem>
#include <string>

namespace nf::device {

// Opens an https:// link in a browser; a failure is logged.
void openLink(const std::string& link);
// Puts the text on the clipboard and offers the picture (when the path names a file) to the player.
void share(const std::string& text, const std::filesystem::path& picture);
// What the player is told of where a shared picture went ("Screenshot saved as ~/..."); empty without one.
std::string whereSharedPictureWent(const std::filesystem::path& picture);
// Keeps the screen from going dark (the desktop's screen saver, the phone's sleep) or lets it go again.
void keepScreenAwake(bool awake);

}  // namespace nf::device
