// Texts of the game scene drawn within their rectangles, measured with the game's own fonts: a text wider
// than its box runs over the card or panel behind it.
#include <string>

#include "content/AdsContent.h"
#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "screens/UIManager.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

class LabelFit : public test::GameplayTest {
public:
    UiLabel& label(const std::string& name) {
        GameObject* o = world().findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<UiLabel>();
    }
    float boxWidth(const UiLabel& l) { return l.getComponent<UiRect>()->screenRect().width; }
};

TEST_F(LabelFit, EveryTipOfTheVideoCardFitsOnItsLine) {
    UiLabel& tip = label("adVideoCard tip");
    ASSERT_FALSE(videoCardTips().empty());
    for (const std::string& shown : videoCardTips()) {
        tip.setText(shown);
        EXPECT_GT(tip.textWidth(), 0) << shown;
        EXPECT_LE(tip.textWidth(), boxWidth(tip)) << shown;
    }
}

// The words of the menu and of the settings page waiting beside it, as built.
TEST_F(LabelFit, EveryBuiltTextFitsItsBox) {
    std::vector<UiLabel*> labels;
    world().findAll(labels);
    ASSERT_GE(labels.size(), 8u);
    for (const UiLabel* l : labels)
        EXPECT_LE(l->textWidth(), boxWidth(*l)) << l->gameObject().name() << ": " << l->text();
}

// A notice names where the screenshot went, and a save folder's path can be of any length: the words shrink
// to the notice rather than run over it, and short ones keep their size.
TEST_F(LabelFit, ANoticeOfAnyLengthFitsItsBox) {
    UIManager& ui = *UIManager::Instance;
    UiLabel& words = label("toast words");
    for (const std::string& shown :
         {std::string("Opening the store page"),
          "Copied to the clipboard\nScreenshot saved as /home/someone/" + std::string(300, 'x') + "/screenshot.png"}) {
        ui.ShowToast(shown);
        EXPECT_EQ(words.text(), shown);
        EXPECT_GT(words.textWidth(), 0) << shown;
        EXPECT_LE(words.textWidth(), boxWidth(words)) << shown;
    }
    ui.ShowToast("Opening the store page");
    EXPECT_EQ(words.size(), 40) << "a short notice at the notice's own size";
}

}  // namespace
}  // namespace nf
