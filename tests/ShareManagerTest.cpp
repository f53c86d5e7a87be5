// Sharing a lost game: the screenshot in the save folder, the exact calls that build the phone's share
// intent and what the desktop does with them, and which links may be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ads/ShareManager.h"
#include "engine/GameObject.h"
#include "platform/Phone.h"
#include "platform/PhoneBridgeDesktop.h"
#include "tests/TestRuntime.h"

namespace ZuvedeviRarav {
namespace {

using nf::phone::DesktopPhoneBridge;

// One line per call: operation, owner.member, and the arguments of calls that take them.
std::vector<std::string> lines(const DesktopPhoneBridge& phone) {
    // Indexed by the numeric value of the operation, so the order must match the Operation enum,
    // and a new enumerator needs a name here.
    static const char* const operations[] = {"FindClass", "NewObject", "CallMethod", "GetStaticField",
                                             "CallStaticMethod"};
    std::vector<std::string> out;
    for (const auto& call : phone.calls()) {
        std::string line = std::string(operations[int(call.operation)]) + " " + call.owner;
        // Class lookups and constructions name no member, so their lines end at the owner, as in
        // "FindClass android.net.Uri".
        if (!call.member.empty()) line += "." + call.member;
        // Lookups print without parentheses, whereas a call or construction with no arguments
        // still gets an empty pair, as in "NewObject android.content.Intent()".
        if (call.operation != DesktopPhoneBridge::Operation::FindClass &&
            call.operation != DesktopPhoneBridge::Operation::GetStaticField) {
            line += "(";
            for (std::size_t i = 0; i < call.arguments.size(); ++i)
                line += (i ? ", " : "") + phone.describe(call.arguments[i]);
            line += ")";
        }
        out.push_back(line);
    }
    return out;
}

class ShareManagerTest : public nf::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The bridge is a global pointer to this fixture's member, so TearDown has to clear it
        // before the member is destroyed.
        nf::phone::setBridge(&phone);
        phone.onShared = [this](const std::string& text, const std::filesystem::path& picture) {
            shared.push_back(text + " | " + picture.string());
        };
    }
    void TearDown() override {
        nf::phone::setBridge(nullptr);
        RuntimeTest::TearDown();
    }
    ShareManager& startService() {
        ShareManager& share = world().create("Share").addComponent<ShareManager>();
        frames(1);
        return share;
    }
    std::filesystem::path folder() const { return runtime->options().saveFolder; }

    DesktopPhoneBridge phone;
    std::vector<std::string> shared;
};

TEST_F(ShareManagerTest, TheShareSheetIsBuiltCallByCallAndSharedOnTheDesktop) {
    struct Case {
        const char* name;
        std::function<void(ShareManager&)> share;
        std::string imageLink;
        // The message, two spaces, then the link.
        std::string text;
        std::string title;
    };
    const std::string screenshot = (folder() / "screenshot.png").string();
    const Case cases[] = {
        {"the lost game's screenshot",
         [](ShareManager& s) {
             s.CreateScreenshot();
             s.ShareScreenshotWithText();
         },
         "file://" + screenshot,
         "Can you beat my score!!!  https://play.google.com/store/apps/details?id=com.numberfall.game", "Share Via"},
        {"settings changed by the content",
         [](ShareManager& s) {
             s.shareText = "Beat 120!";
             // Set after the service has started and still used in the shared text, unlike the
             // value AppUrl() returns, which is settled at creation.
             s.appUrl = "https://example.org/numberfall";
             s.shareSubject = "Tell a friend";
             s.CreateScreenshot();
             s.ShareScreenshotWithText();
         },
         "file://" + screenshot, "Beat 120!  https://example.org/numberfall", "Tell a friend"},
        {"anything given", [](ShareManager& s) { s.Share("hello", "/tmp/a b.png", "https://x.test", "Pick"); },
         "file:///tmp/a b.png", "hello  https://x.test", "Pick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the recorded calls and restarts the object numbers that the expected lines
        // contain. Assigning in place keeps the address given to setBridge valid, but it also
        // drops the callback, which is why it is set again below.
        phone = DesktopPhoneBridge();
        phone.onShared = [this](const std::string& text, const std::filesystem::path& picture) {
            shared.push_back(text + " | " + picture.string());
        };
        shared.clear();
        ShareManager& share = startService();
        nf::Log::Capture log;
        c.share(share);
        // The number after # counts the objects handed out so far, not the calls. The Intent class
        // is 1, the new intent 2, ACTION_SEND 3, the Uri class 4 and the parsed link 5; setAction
        // in between takes no number. EXTRA_STREAM, EXTRA_TEXT, the activity class and the current
        // activity follow as 6 to 9, which makes the chooser 10. Adding or moving a lookup
        // therefore shifts the later numbers.
        const std::vector<std::string> expected = {
            "FindClass android.content.Intent",
            "NewObject android.content.Intent()",
            "GetStaticField android.content.Intent.ACTION_SEND",
            "CallMethod android.content.Intent#2.setAction(android.content.Intent.ACTION_SEND)",
            "FindClass android.net.Uri",
            "CallStaticMethod android.net.Uri.parse(\"" + c.imageLink + "\")",
            "GetStaticField android.content.Intent.EXTRA_STREAM",
            "CallMethod android.content.Intent#2.putExtra(android.content.Intent.EXTRA_STREAM, "
            "android.net.Uri.parse#5)",
            "CallMethod android.content.Intent#2.setType(\"image/png\")",
            "GetStaticField android.content.Intent.EXTRA_TEXT",
            "CallMethod android.content.Intent#2.putExtra(android.content.Intent.EXTRA_TEXT, \"" + c.text + "\")",
            "FindClass com.numberfall.PlayerActivity",
            "GetStaticField com.numberfall.PlayerActivity.currentActivity",
            "CallStaticMethod android.content.Intent.createChooser(android.content.Intent#2, \"" + c.title + "\")",
            "CallMethod com.numberfall.PlayerActivity.currentActivity.startActivity("
            "android.content.Intent.createChooser#10)",
        };
        EXPECT_EQ(lines(phone), expected);
        EXPECT_EQ(shared, std::vector<std::string>{c.text + " | " + c.imageLink.substr(std::string("file://").size())});
        EXPECT_TRUE(log.contains("shared: " + c.text));
        EXPECT_EQ(log.count("clipboard"), 0) << "headless, the clipboard is skipped quietly";
        // Only one instance may stay in a run, so without this the service created for the next
        // case would be removed as a duplicate.
        world().destroyImmediate(share.gameObject());
    }
}

TEST_F(ShareManagerTest, EachLostGameReplacesTheOneScreenshotInTheSaveFolder) {
    ShareManager& share = startService();
    // No path is offered until a screenshot has been asked for.
    EXPECT_TRUE(share.ScreenshotPath().empty());
    const auto file = folder() / "screenshot.png";
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        share.CreateScreenshot();
        // The path is available straight after the request, while the file is read only once a
        // frame has run.
        EXPECT_EQ(share.ScreenshotPath(), file.string());
        frames(1);
        std::ifstream in(file, std::ios::binary);
        const std::string head(std::istreambuf_iterator<char>(in), {});
        // Every PNG file opens with these eight bytes. The length is given explicitly, so the
        // comparison covers exactly the signature.
        EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        const std::string name = entry.path().filename().string();
        // No partly written picture may be left beside the finished one.
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        // The comparison adds 1 for a PNG and 0 for anything else; two games must still leave a
        // total of 1.
        pictures += entry.path().extension() == ".png";
    }
    EXPECT_EQ(pictures, 1);
}

TEST_F(ShareManagerTest, TheLinkIsTheOneSetWhenTheServiceWasCreated) {
    nf::GameObject& shape = world().createTemplate("Share");
    // Set on the template, so the copy already carries the link at the moment it is created;
    // assigning it to the finished copy would come too late for AppUrl().
    shape.addComponent<ShareManager>().appUrl = "https://example.org/first";
    ShareManager* share = world().instantiate(shape).getComponent<ShareManager>();
    // The template holds the same component, yet the instance is the copy and not the template's.
    ASSERT_EQ(ShareManager::Instance.get(), share);
    share->appUrl = "https://example.org/later";
    EXPECT_EQ(share->AppUrl(), "https://example.org/first");
}

TEST(ShareLinks, OnlyHttpsLinksAreOpenedAndHeadlessOnlyLogged) {
    struct Case {
        std::string url;
        bool accepted;
        // Part of the single line expected for the link. Refused links appear in quotes, which
        // keeps a leading space or an empty link visible.
        std::string logged;
    };
    // The prefix has to match exactly: capitals, a space in front or a single slash are enough for
    // a refusal. The last case begins correctly but contains a line break; it is refused as well,
    // and the break is logged as '?', so one link still makes one log line.
    const Case cases[] = {
        {"https://example.org/numberfall", true, "no window, not opening https://example.org/numberfall"},
        {"http://example.org", false, "'http://example.org'"},
        {"file:///etc/passwd", false, "'file:///etc/passwd'"},
        {"javascript:alert(1)", false, "'javascript:alert(1)'"},
        {"HTTPS://EXAMPLE.ORG", false, "'HTTPS://EXAMPLE.ORG'"},
        {" https://example.org", false, "' https://example.org'"},
        {"https:/example.org", false, "'https:/example.org'"},
        {"", false, "''"},
        {"https://example.org/\nforged line", false, "'https://example.org/?forged line'"},
    };
    // Quiet mode does not keep lines from Capture, which still has to receive one for each link.
    nf::Log::setQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        nf::Log::Capture log;
        nf::phone::openUrl(c.url);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines[0];
        // Checked in both directions: a refused link must give this reason, and an accepted one
        // must not.
        EXPECT_EQ(log.contains("only https:// links are opened"), !c.accepted) << log.lines[0];
    }
}

}  // namespace
}  // namespace ZuvedeviRarav
