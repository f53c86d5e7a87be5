// Lets the player share a screenshot of the lost game with a line of text and the game's store link,
// through the phone's share sheet.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"

namespace ZuvedeviRarav {

class ShareManager : public nf::Behaviour<ShareManager> {
public:
    // The phone's activity class whose static field holds the running activity.
    static constexpr std::string_view PlayerActivityClass = "com.numberfall.PlayerActivity";

    static inline nf::Ref<ShareManager> Instance;

    // Read when the service wakes.
    std::string screenshotName = "screenshot.png";
    // The size the game shows the screenshot at, in reference pixels: the capture keeps a copy of the
    // picture at that size in memory (none while zero).
    nf::Vec2 shownSize;
    std::string shareText = "Can you beat my score!!!";
    std::string shareSubject = "Share Via";
    std::string appUrl = "https://play.google.com/store/apps/details?id=com.numberfall.game";

    // The last screenshot's file; empty until the first one.
    const std::string& ScreenshotPath() const { return screenshotPath_; }
    // The link as it was when the service started.
    const std::string& AppUrl() const { return appUrl_; }

    // Captures the screen into the save folder at the end of this frame, replacing the previous screenshot.
    void CreateScreenshot();
    void ShareScreenshotWithText();
    // Opens the phone's share sheet with the image, the text and link, and the sheet's title.
    void Share(std::string_view text, std::string_view imagePath, std::string_view url, std::string_view subject);

    void awake() override;
    void start() override;

private:
    std::filesystem::path screenshotFile_;
    std::string screenshotPath_;
    std::string appUrl_;
};

}  // namespace ZuvedeviRarav
