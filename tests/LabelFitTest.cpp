// Texts of every screen drawn within their rectangles, measured with the game's own fonts, with every panel
// open: a text wider than its box runs over the card or panel behind it. Built texts fit at their own size;
// texts that change in play fit at their longest, shrunk or, past half their size, cut short.
#include <string>
#include <vector>

#include "content/AdsContent.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "screens/CharacterInfo.h"
#include "screens/CharacterManager.h"
#include "screens/UIManager.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

constexpr std::string_view ellipsis = "\u2026";

class LabelFit : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        registerScenes(world());
    }
    // Loads the scene and opens every panel in it, hidden ones and the ones waiting beside the screen.
    std::vector<UiLabel*> open(const std::string& scene) {
        world().loadSceneNow(scene);
        frames(1);
        std::vector<UiLabel*> labels;
        world().findAllLive(labels);
        std::erase_if(labels, [](const UiLabel* l) { return l->gameObject().isTemplate(); });
        for (UiLabel* l : labels)
            for (Transform* t = &l->transform(); t; t = t->parent()) t->gameObject().setActive(true);
        return labels;
    }
    UiLabel& label(const std::string& name) {
        GameObject* o = world().findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<UiLabel>();
    }
    // The whole screen drawn at a scale, as a smaller window draws it: a label's size and box shrink with it.
    static void scaleScreen(UiLabel& l, float scale) {
        Transform* root = &l.transform();
        while (root->parent()) root = root->parent();
        root->setLocalScale({scale, scale});
    }
    static float boxWidth(const UiLabel& l) { return l.getComponent<UiRect>()->screenRect().width; }
    static float fullSize(const UiLabel& l) { return l.size() * l.getComponent<UiRect>()->placement().scale.y; }
};

TEST_F(LabelFit, EveryTipOfTheVideoCardFitsOnItsLine) {
    open("Gameplay");
    UiLabel& tip = label("adVideoCard tip");
    ASSERT_FALSE(videoCardTips().empty());
    for (const std::string& shown : videoCardTips()) {
        tip.setText(shown);
        EXPECT_GT(tip.textWidth(), 0) << shown;
        EXPECT_LE(tip.textWidth(), boxWidth(tip)) << shown;
    }
}

// Nothing built needs shrinking: the words of every screen and every panel fit at their own size.
TEST_F(LabelFit, EveryBuiltTextFitsItsBoxOnEveryPanel) {
    for (const char* scene : {"Gameplay", "Upgrade", "Character"}) {
        const std::vector<UiLabel*> labels = open(scene);
        EXPECT_GE(labels.size(), 16u) << scene;
        for (UiLabel* l : labels) {
            const std::string what = std::string(scene) + " " + l->gameObject().name() + ": " + l->text();
            const Text::Shown shown = l->shown();
            EXPECT_LE(l->textWidth(), boxWidth(*l)) << what;
            EXPECT_LE(shown.width, boxWidth(*l)) << what;
            EXPECT_EQ(shown.text, l->text()) << what;
            if (!l->text().empty()) {
                EXPECT_NEAR(shown.size, fullSize(*l), 0.5f) << what << ": shrunk";
            }
        }
    }
}

// The longest each label can be given: 32-bit counts at their extremes, 64-bit prices, a wait to the end
// of the calendar, gains of any level, on a full-size screen and in a small window. Numbers shrink to stay
// whole where they can; what cannot fit even at half its size shows its start and an ellipsis.
TEST_F(LabelFit, TextsThatChangeInPlayFitTheirBoxesAtTheirLongest) {
    struct Case {
        const char* scene;
        const char* label;
        const char* longest;
        bool wholeInFullSize;     // shown whole on a 1080 x 1920 screen
        bool wholeInSmallWindow;  // and in a 540 x 960 window, where glyphs snapped to half as many pixels
    };
    const Case cases[] = {
        {"Gameplay", "scoreTxt", "2147483647", true, true},
        {"Gameplay", "bestScoreTxt", "Best: 2147483647", true, true},
        {"Gameplay", "coinsTxt", "-2147483648", true, true},
        {"Gameplay", "missileTxt", "9999", true, true},
        {"Gameplay", "bombTxt", "2147483647", false, false},
        {"Gameplay", "laserTxt", "-2147483648", false, false},
        {"Gameplay", "dailyRewardTxt", "100:59:59", true, true},
        {"Gameplay", "dailyRewardTxt", "9999:59:59", true, true},
        {"Gameplay", "dailyRewardTxt", "499999:59:59", true, true},     // the clock set back to 1970
        {"Gameplay", "dailyRewardTxt", "87649415:59:59", true, false},  // to the last second of the year 9999
        {"Gameplay", "coinTxt", "2147483647", true, true},
        {"Gameplay", "adVideoCard secondsLeft", "-2147483648", false, false},
        {"Upgrade", "coinTxt", "-2147483648", true, true},
        {"Upgrade", "SS_LevelTxt", "LEVEL: -2147483648", true, true},
        {"Upgrade", "BP_LevelTxt", "LEVEL: 2147483647", true, true},
        {"Upgrade", "SS_GainTxt", "interval -1.234e-05 s \u2192 -1.234e-05 s", true, true},
        {"Upgrade", "SS_GainTxt", "interval -1.234e-05 s, the top level", true, true},
        {"Upgrade", "BP_GainTxt", "speed -1.234e+05 \u2192 -1.234e+05", true, true},
        {"Upgrade", "SSUpgradePriceTxt", "123456789", true, true},
        {"Upgrade", "SSUpgradePriceTxt", "2147483647", true, true},
        {"Upgrade", "BPUpgradePriceTxt", "2814749767106560", true, true},  // the price at the top level
        {"Upgrade", "BPUpgradePriceTxt", "9223372036854775807", false, false},
        {"Character", "totalCoinsTxt", "-2147483648", true, true},
        {"Character", "characterPriceTxt", "2147483647", true, true},
    };
    std::string loaded;
    for (const float scale : {1.0f, 0.5f})
        for (const Case& c : cases) {
            const std::string what = std::string(c.scene) + " " + c.label + " at scale " + std::to_string(scale) +
                                     ": " + c.longest;
            if (loaded != c.scene) open(loaded = c.scene);
            UiLabel& l = label(c.label);
            scaleScreen(l, scale);
            l.setText(c.longest);
            const Text::Shown shown = l.shown();
            EXPECT_GT(shown.width, 0) << what;
            EXPECT_LE(shown.width, boxWidth(l)) << what;
            EXPECT_GE(shown.size, fullSize(l) * Text::smallestShare - 0.5f) << what;
            const bool whole = scale == 1 ? c.wholeInFullSize : c.wholeInSmallWindow;
            if (whole) {
                EXPECT_EQ(shown.text, c.longest) << what;
                continue;
            }
            if (!shown.text.ends_with(ellipsis)) {
                ADD_FAILURE() << what << " shows " << shown.text << ", not cut short";
                continue;
            }
            const std::string_view start = shown.text.substr(0, shown.text.size() - ellipsis.size());
            EXPECT_FALSE(start.empty()) << what;
            EXPECT_TRUE(std::string_view(c.longest).starts_with(start)) << what << " shows " << shown.text;
        }
}

TEST_F(LabelFit, EveryCharactersNameIsShownWhole) {
    open("Character");
    UiLabel& name = label("characterNameTxt");
    const CharacterManager* characters = CharacterManager::Instance.get();
    ASSERT_NE(characters, nullptr);
    ASSERT_FALSE(characters->characters.empty());
    for (const GameObject* character : characters->characters) {
        const CharacterInfo* info = character->getComponent<CharacterInfo>();
        ASSERT_NE(info, nullptr);
        name.setText(info->characterName);
        const Text::Shown shown = name.shown();
        EXPECT_EQ(shown.text, info->characterName);
        EXPECT_NEAR(shown.size, fullSize(name), 0.5f) << info->characterName;
    }
}

// A notice names where the screenshot went, and a save folder's path can be of any length: the words shrink
// to the notice rather than run over it, and short ones keep their size.
TEST_F(LabelFit, ANoticeOfAnyLengthFitsItsBox) {
    open("Gameplay");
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
