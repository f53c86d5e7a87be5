// Texts of the game scene drawn within their rectangles, measured with the game's own fonts: a text wider
// than its box runs over the card or panel behind it.
#include <string>

#include "content/AdsContent.h"
#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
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

}  // namespace
}  // namespace nf
