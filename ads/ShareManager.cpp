#include "ads/ShareManager.h"

#include "engine/Runtime.h"
#include "engine/ScreenCapture.h"
#include "platform/Phone.h"
#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

void ShareManager::awake() {
    if (ClaimInstance(Instance, *this, InstancePolicy::FirstStays)) appUrl_ = appUrl;
    // Made once, so that a lost game's capture builds no name.
    screenshotFile_ = nf::Runtime::current().options().saveFolder / screenshotName;
    screenshotPath_.reserve(screenshotFile_.native().size());
}

// The shown size is set after the creation hook; the capture's copy is made ahead from it.
void ShareManager::start() { nf::ScreenCapture::current().expectKept(shownSize); }

void ShareManager::CreateScreenshot() {
    screenshotPath_ = screenshotFile_.native();
    nf::ScreenCapture::captureScreenshot(screenshotFile_, shownSize);
}

void ShareManager::ShareScreenshotWithText() { Share(shareText, screenshotPath_, appUrl, shareSubject); }

void ShareManager::Share(std::string_view text, std::string_view imagePath, std::string_view url,
                         std::string_view subject) {
    using nf::phone::Value;
    nf::phone::PhoneBridge& phone = nf::phone::bridge();

    const Value intentClass = phone.findClass("android.content.Intent");
    const Value intent = phone.newObject(intentClass, {});
    phone.callMethod(intent, "setAction", {phone.getStaticField(intentClass, "ACTION_SEND")});

    const Value uriClass = phone.findClass("android.net.Uri");
    const Value image = phone.callStaticMethod(uriClass, "parse", {"file://" + std::string(imagePath)});
    phone.callMethod(intent, "putExtra", {phone.getStaticField(intentClass, "EXTRA_STREAM"), image});
    phone.callMethod(intent, "setType", {"image/png"});
    // Two spaces keep the link apart from the text in apps that run them together.
    phone.callMethod(intent, "putExtra",
                     {phone.getStaticField(intentClass, "EXTRA_TEXT"), std::string(text) + "  " + std::string(url)});

    const Value activityClass = phone.findClass(PlayerActivityClass);
    const Value activity = phone.getStaticField(activityClass, "currentActivity");
    const Value chooser = phone.callStaticMethod(intentClass, "createChooser", {intent, std::string(subject)});
    phone.callMethod(activity, "startActivity", {chooser});
}

}  // namespace ZuvedeviRarav
