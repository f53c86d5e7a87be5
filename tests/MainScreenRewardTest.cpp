// The rest of the main screen on the real game scene: the game-over panel's buttons, the daily reward's label
// and button, the coin pop-up and what happens to its coins when the count is cut short, the settings panel
// and the sound toggle's faces.
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "app/StateDump.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/Transform.h"
#include "merge/GameController.h"
#include "platform/PhoneBridgeDesktop.h"
#include "screens/RewardedCoinsController.h"
#include "screens/UIManager.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/PendingRewardCoins.h"
#include "services/SoundManager.h"
#include "tests/GameplayFixture.h"
#include "tests/TestWallClock.h"

namespace nf {
namespace {

using ZuvedeviRarav::CoinManager;
using ZuvedeviRarav::DailyRewardManager;
using ZuvedeviRarav::SoundManager;
namespace PendingRewardCoins = ZuvedeviRarav::PendingRewardCoins;
using namespace std::chrono_literals;

// Two clocks run apart here: frames() moves game time at 60 frames a second, while the wall clock
// stands still until a test sets or advances it. The pop-up is therefore timed by counting frames,
// and the daily wait by moving the clock.
class MainScreenTest : public test::GameplayTest {
public:
    void SetUp() override {
        // Set before the base set-up, so that whatever the scene reads from the wall clock while
        // loading is already the fixed moment.
        clock.setLocal(2026, 6, 1, 10, 0, 0);
        GameplayTest::SetUp();
        // The flag sits on an object of the loaded scene, so it can be cleared only after the base
        // set-up, and a test that loads the scene again has to clear it again.
        withoutBoardVideos();
    }
    // The board's rewarded video every few draws would cover the panels these tests press.
    void withoutBoardVideos() { World::current().findFirst<AdsManager>()->openAllAds = false; }
    UIManager& ui() { return *UIManager::Instance; }
    int coins() { return CoinManager::Instance->Coins(); }
    std::string dailyText() { return ui().dailyRewardTxt->text(); }
    bool dailyUsable() { return ui().dailyRewardBtn->interactable(); }
    SoundManager& sound() { return *SoundManager::Instance; }

    // Looks the button up by name and clicks it directly, so it does not show whether something
    // lies over it; tests that care inject a tap instead. The failed assertion leaves only this
    // helper, so the calling test runs on. The frame afterwards lets the press take effect.
    void press(const std::string& name) {
        UiButton* button = Canvas::current().findButton(name);
        ASSERT_NE(button, nullptr) << name << " is not shown";
        Canvas::current().click(*button);
        frames(1);
    }
    bool offered(const std::string& name) { return Canvas::current().findButton(name) != nullptr; }
    nlohmann::json panels() { return dumpState(*runtime)["panels"]; }

    // Plays the shortest way to the game-over panel. The piece comes first because playBtn is not
    // offered on an empty board; Revive() then brings up the panel that holds skipBtn, and 31
    // frames, just over half a second, pass before the result is checked.
    void toGameOver() {
        GameController::instance->PlaceRandomItem();
        frames(1);
        press("playBtn");
        game().Revive();
        press("skipBtn");
        frames(31);
        ASSERT_TRUE(ui().gameOverUI->activeInHierarchy());
    }
    // Collects the daily reward and lets the pop-up count in this many coins.
    int collect(int counted) {
        // Needs the game-over panel with the reward due, and a count of at least 1, since the
        // first coin comes in with the pop-up itself.
        const int before = coins();
        press("dailyRewardBtn");
        // Read before the pop-up opens, while the whole grant is still pending; later it would be
        // short by the coins already counted.
        const int granted = PendingRewardCoins::Count();
        frames(30);  // the pop-up comes half a second later and counts its first coin at once
        // A step of 0.07 s is 4.2 frames. For five coins this runs 5 + 5 + 4 + 5 = 19 frames, past
        // the fourth step at 16.8 and short of the fifth at 21. The pace is a little slower than
        // the steps, so it suits a handful of coins, not a long count.
        for (int i = 1; i < counted; ++i) frames(i % 3 == 0 ? 4 : 5);  // 0.07 s apart
        EXPECT_EQ(coins(), before + counted);
        EXPECT_EQ(PendingRewardCoins::Count(), granted - counted);
        return granted;
    }

    // Declared before the clock, so it is built first and undone last. SetUp() names a local time,
    // which means the same moment on every machine only in a fixed zone.
    test::ScopedZone zone{test::steadyZone};
    test::FixedWallClock clock;
};

// Walks one game from the menu to the reward pop-up and compares whole sets at each stop, so a
// panel or button too many fails just as a missing one does.
TEST_F(MainScreenTest, EachStateShowsItsPanelsAndButtons) {
    const auto shownNames = [this] {
        std::set<std::string> names;
        for (const auto& name : panels()) names.insert(name.get<std::string>());
        return names;
    };
    // Only these nine names are looked for; another button on the screen would go unnoticed here.
    const auto buttons = [this] {
        std::set<std::string> names;
        for (const char* name : {"playBtn", "restartBtn", "shareBtn", "dailyRewardBtn", "watchAdForCoinsBtn",
                                 "settingBtn", "reviveBtn", "skipBtn", "missileBtn"})
            if (offered(name)) names.insert(name);
        return names;
    };
    frames(2);
    EXPECT_EQ(shownNames(), std::set<std::string>{});
    // Walking a JSON null also yields an empty set, so this second check makes sure that the dump
    // holds an empty list.
    EXPECT_EQ(panels(), nlohmann::json::array());
    EXPECT_EQ(buttons(), std::set<std::string>{"settingBtn"});

    GameController::instance->PlaceRandomItem();
    frames(1);
    press("playBtn");
    EXPECT_EQ(shownNames(), std::set<std::string>{"gameplayUI"});
    EXPECT_EQ(buttons(), std::set<std::string>{"missileBtn"}) << "the settings bar goes with the menu";

    game().Revive();
    frames(1);
    EXPECT_EQ(shownNames(), (std::set<std::string>{"gameplayUI", "reviveUI"}));
    // Two strings in braces make a JSON array, so this pins the order of the panels as well, which
    // the set above cannot.
    EXPECT_EQ(panels(), (nlohmann::json{"gameplayUI", "reviveUI"}));
    EXPECT_EQ(buttons(), (std::set<std::string>{"reviveBtn", "skipBtn", "missileBtn"}));

    press("skipBtn");
    frames(31);
    EXPECT_EQ(shownNames(), std::set<std::string>{"gameOverUI"});
    EXPECT_EQ(buttons(), (std::set<std::string>{"restartBtn", "shareBtn", "dailyRewardBtn", "settingBtn"}))
        << "no video is ready, so coins for one are not offered";

    press("dailyRewardBtn");
    frames(30);
    EXPECT_EQ(panels(), (nlohmann::json{"gameOverUI", "rewardCoinsControl"}));
}

TEST_F(MainScreenTest, TheDailyLabelCountsDownAndTheButtonIsUsableExactlyWhenTheRewardIsDue) {
    toGameOver();
    EXPECT_EQ(dailyText(), "Grap");
    EXPECT_TRUE(dailyUsable());
    collect(1);
    struct Case {
        Ticks left;  // of the scene's waiting period
        const char* text;
        bool usable;
    };
    // Nothing is padded with zeros and fractions of a second are dropped: 5 h 7 min and half a
    // second reads 5:7:0. With 1 ms left the label is already at 0:0:0, yet the button stays
    // unusable until nothing is left.
    const Case cases[] = {
        {5h + 59min + 59s, "5:59:59", false},
        {5h + 7min + 500ms, "5:7:0", false},
        {1ms, "0:0:0", false},
        {0s, "Grap", true},
        // The clocks set back well before the collection: every hour of the wait shows.
        {36h, "36:0:0", false},
    };
    const DailyRewardManager& daily = *DailyRewardManager::Instance;
    // Taken from the scene's own settings, so the cases hold if the length of the wait is changed
    // there.
    const Ticks period = std::chrono::hours(daily.rewardHours) + std::chrono::minutes(daily.rewardMinutes) +
                         std::chrono::seconds(daily.rewardSeconds);
    // The clock has not moved since collect() pressed the button, so this is the moment of the
    // collection.
    const UtcMoment collected = clock.now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case is set from the collection and not from the case before, so their order does
        // not matter. The frame lets the label and the button take up the new time.
        clock.setUtc({collected.sinceEpoch + period - c.left});
        frames(1);
        EXPECT_EQ(dailyText(), c.text);
        EXPECT_EQ(dailyUsable(), c.usable);
        EXPECT_EQ(dumpState(*runtime)["dailyRewardText"], c.text);
        EXPECT_EQ(dumpState(*runtime)["dailyRewardReady"], c.usable);
    }
}

TEST_F(MainScreenTest, ThePopUpCountsEachCoinWithASoundThenTurnsItsSunburstAndCloses) {
    toGameOver();
    const int before = coins();
    ui().StartReward(0.5f, 12);
    EXPECT_EQ(PendingRewardCoins::Count(), 12) << "granted at once, counted in later";
    RewardedCoinsController& popup = *ui().rewardCoinsControl;
    // The delay of 0.5 s is 30 frames, so after 29 the pop-up must still be hidden and the next
    // frame must open it.
    frames(29);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    // Taken before the pop-up opens, because the first coin sounds on the opening frame and has to
    // be among the 13.
    const auto sounds = runtime->audio.oneShotCount();
    frames(1);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_FALSE(popup.sunbrust->gameObject().activeSelf());
    EXPECT_EQ(popup.coinTxt->text(), "1");
    frames(60);
    EXPECT_EQ(coins(), before + 12) << "eleven steps of 0.07 s: 47 frames";
    EXPECT_EQ(popup.coinTxt->text(), "12");
    EXPECT_EQ(runtime->audio.oneShotCount() - sounds, 13u) << "twelve coins and the end";
    EXPECT_TRUE(popup.sunbrust->gameObject().activeSelf());
    const float turned = popup.sunbrust->transform().localRotation();
    frames(60);
    // The sunburst was already turning when the first angle was read, so the difference is
    // compared: 60 frames are one second.
    EXPECT_NEAR(popup.sunbrust->transform().localRotation() - turned, 100, 0.5f) << "100 degrees a second";
    // It turns for three seconds from the last coin's step (at 51 frames), then closes.
    int more = 0;
    while (popup.gameObject().activeSelf() && more < 600) frames(1), ++more;
    // 120 frames had passed since the pop-up opened before the loop began. Twelve steps of 4.2
    // frames end at 50.4, so on frame 51, and three seconds add 180: it closes about frame 231,
    // some 111 rounds into the loop. The limit of 600 ends the loop if the pop-up stays open.
    EXPECT_NEAR(120 + more, 51 + 180, 1);
    EXPECT_EQ(PendingRewardCoins::Count(), 0);
}

// A reward of no coins (a draw from a range that rounds down to 0) still ends as every reward does.
TEST_F(MainScreenTest, AZeroCoinRewardStillPlaysTheRewardedSoundAndTurnsItsSunburstForThreeSeconds) {
    toGameOver();
    const int before = coins();
    RewardedCoinsController& popup = *ui().rewardCoinsControl;
    ui().StartReward(0.5f, 0);
    frames(30);
    ASSERT_TRUE(popup.gameObject().activeSelf());
    // Checked on the opening frame: with nothing to count, the closing sound and the sunburst come
    // at once and no coin sound is played.
    EXPECT_EQ(sound().rewarded.simultaneousPlayCount, 1);
    EXPECT_EQ(sound().item.simultaneousPlayCount, 0);
    EXPECT_TRUE(popup.sunbrust->gameObject().activeSelf());
    EXPECT_EQ(popup.coinTxt->text(), "0");
    int more = 0;
    while (popup.gameObject().activeSelf() && more < 600) frames(1), ++more;
    // The whole three seconds are still ahead when the loop begins, as no counting frames come
    // first.
    EXPECT_NEAR(more, 180, 1) << "three seconds of sunburst";
    EXPECT_EQ(coins(), before);
}

TEST_F(MainScreenTest, ACountCutShortCreditsTheRestAtOnce) {
    struct Case {
        const char* name;
        std::function<void(MainScreenTest&)> cut;
    };
    // Three ways for a count to be interrupted after five coins; in each the coins still pending
    // must reach the balance without the pop-up.
    const Case cases[] = {
        {"restart", [](MainScreenTest& t) { t.press("restartBtn"); }},
        {"a scene load", [](MainScreenTest&) { World::current().loadScene("Gameplay"); }},
        {"a game starting", [](MainScreenTest&) { GameManager::Instance->PlayingGame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This flag does not belong to the scene, so loading one does not clear it; the restart
        // case must not carry over into the next.
        GameManager::isRestart() = false;
        world().loadSceneNow("Gameplay");
        withoutBoardVideos();
        frames(1);
        // The case before collected the reward, so the clock moves past the waiting period to make
        // it due again.
        clock.advance(7h);
        toGameOver();
        // Read before collect(), so that before + granted covers both the five coins counted in
        // and the rest credited by the cut.
        const int before = coins();
        const int granted = collect(5);
        c.cut(*this);
        frames(30);
        EXPECT_FALSE(ui().rewardCoinsControl->gameObject().activeInHierarchy()) << "the pop-up is put away";
        EXPECT_EQ(coins(), before + granted);
        EXPECT_EQ(PendingRewardCoins::Count(), 0);
        // The store is checked as well as the live balance, so a credit held only in memory would
        // fail.
        EXPECT_EQ(runtime->store.getInt("TIDEWELL_COINS"), before + granted);
    }
}

TEST_F(MainScreenTest, ARewardStillOnItsWayWhenTheSceneGoesIsCreditedToo) {
    toGameOver();
    const int before = coins();
    press("dailyRewardBtn");
    const int granted = PendingRewardCoins::Count();
    // At 4.2 frames a coin, the 30 frames below would count in about eight coins at most. With 50
    // or more granted, the full balance can only come from crediting them together.
    ASSERT_GE(granted, 50);
    // Only the frame inside press() has run since the collection, so the restart comes before the
    // pop-up has opened.
    press("restartBtn");
    frames(30);
    EXPECT_EQ(coins(), before + granted);
    EXPECT_EQ(PendingRewardCoins::Count(), 0);
}

TEST_F(MainScreenTest, APressWhenTheRewardIsNotDueDoesNothing) {
    toGameOver();
    const int granted = collect(1);
    const std::string moment = runtime->store.getString(DailyRewardManager::NextRewardTimePPK);
    // Calls the handler directly, because the button is not offered while the reward is not due
    // and press() would not find it.
    ui().DailyRewardBtn();
    EXPECT_EQ(PendingRewardCoins::Count(), granted - 1);
    // The stored moment must stay as it was; if it moved, an early press would put off the next
    // reward.
    EXPECT_EQ(runtime->store.getString(DailyRewardManager::NextRewardTimePPK), moment);
    EXPECT_FALSE(offered("dailyRewardBtn"));
}

TEST_F(MainScreenTest, TheSoundFacesFollowTheStoredChoiceAndEachTogglesIt) {
    frames(1);
    press("settingBtn");
    frames(20);
    // One string in braces makes an array of one panel, not a bare string.
    EXPECT_EQ(panels(), nlohmann::json{"settingUI"});
    EXPECT_FALSE(dumpState(*runtime)["muted"]);
    EXPECT_TRUE(ui().soundOnBtn->activeInHierarchy());
    EXPECT_FALSE(ui().soundOffBtn->activeInHierarchy());

    press("soundOnBtn");
    frames(1);
    EXPECT_EQ(runtime->store.getInt("MutePreference"), 1);
    EXPECT_TRUE(dumpState(*runtime)["muted"]);
    EXPECT_FALSE(ui().soundOnBtn->activeInHierarchy());
    EXPECT_TRUE(ui().soundOffBtn->activeInHierarchy());

    runtime->store.setInt("MutePreference", 0);  // changed behind the screen's back
    // No button was pressed, so this frame alone must bring the faces in line with the store.
    frames(1);
    EXPECT_TRUE(ui().soundOnBtn->activeInHierarchy());
    EXPECT_FALSE(ui().soundOffBtn->activeInHierarchy());
    // Muted again through the store, so that the other face is shown and can be pressed.
    runtime->store.setInt("MutePreference", 1);
    frames(1);
    press("soundOffBtn");
    frames(1);
    EXPECT_EQ(runtime->store.getInt("MutePreference"), 0);
    EXPECT_FALSE(SoundManager::Instance->IsMuted());
}

TEST_F(MainScreenTest, TheSettingsPanelSlidesInAndOutAndTheBarTheOtherWay) {
    frames(1);
    const auto across = [this] { return ui().settingUIAnim->transform().localPosition().x; };
    EXPECT_EQ(across(), 1080) << "waiting beside the screen";
    press("settingBtn");
    // press() runs one frame, so both clips have been chosen by now but the slide has hardly
    // begun.
    EXPECT_EQ(ui().settingUIAnim->clipName(), "settingUI_Show");
    EXPECT_EQ(ui().servicesUIAnim->clipName(), "servicesUI_Hide");
    frames(30);
    EXPECT_EQ(across(), 0);
    EXPECT_EQ(panels(), nlohmann::json{"settingUI"});
    press("backBtn");
    // Spelled with a small i, unlike the clip that shows the panel; the names are compared
    // exactly.
    EXPECT_EQ(ui().settingUIAnim->clipName(), "settingUi_Hide");
    EXPECT_EQ(ui().servicesUIAnim->clipName(), "servicesUI_Show");
    frames(30);
    EXPECT_EQ(across(), 1080);
    EXPECT_EQ(panels(), nlohmann::json::array());
    EXPECT_TRUE(offered("settingBtn"));
}

// The menu is shown only before the first game, so the game-over panel is the way to the settings after it.
TEST_F(MainScreenTest, TheGameOverPanelOpensTheSettingsAndTheyCloseBackOntoIt) {
    toGameOver();
    UiButton* setting = Canvas::current().findButton("settingBtn");
    ASSERT_NE(setting, nullptr);
    const Rect at = setting->getComponent<UiRect>()->screenRect();
    for (const char* other : {"upgradeBtn", "characterBtn", "restartBtn"}) {
        const Rect r = Canvas::current().findButton(other)->getComponent<UiRect>()->screenRect();
        // Compares centres, not edges: a tap in the middle of one button must not fall on the
        // other.
        EXPECT_FALSE(r.contains(at.center()) || at.contains(r.center())) << "clear of " << other;
    }

    // A finger's tap in its middle, not a press by name: nothing on the panel covers it.
    runtime->input.inject({PointerEvent::Kind::Press, at.center()});
    runtime->input.inject({PointerEvent::Kind::Release, at.center()});
    frames(20);
    EXPECT_EQ(panels(), (nlohmann::json{"gameOverUI", "settingUI"}));
    // The restart button can still be found by name under the open page, so it is tapped by
    // position; press() would click it straight through the page.
    const Vec2 restartAt = Canvas::current().findButton("restartBtn")->getComponent<UiRect>()->screenRect().center();
    runtime->input.inject({PointerEvent::Kind::Press, restartAt});
    runtime->input.inject({PointerEvent::Kind::Release, restartAt});
    frames(40);
    // The same 40 frames are enough for the restart at the end of this test to reach Playing, so
    // staying at GameOver here means the tap did not arrive.
    EXPECT_EQ(game().GetGameState(), GameState::GameOver) << "the page takes every tap while it is open";
    press("soundOnBtn");
    EXPECT_EQ(runtime->store.getInt("MutePreference"), 1);
    Log::Capture log;
    press("rateAppBtn");
    EXPECT_TRUE(log.contains("not opening https://play.google.com/store/apps/details?id=com.numberfall.game"));

    press("backBtn");
    frames(30);
    EXPECT_EQ(panels(), nlohmann::json{"gameOverUI"});
    press("restartBtn");
    frames(40);
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
    EXPECT_TRUE(runtime->store.getInt("MutePreference") == 1 && SoundManager::Instance->IsMuted())
        << "the choice holds into the next game";
}

TEST_F(MainScreenTest, ShareRateAndSocialReachTheirServices) {
    toGameOver();
    Log::Capture log;
    press("shareBtn");
    EXPECT_TRUE(log.contains("shared: Can you beat my score!!!  https://"));
    // Goes back to a fresh menu, so the settings are opened from its bar and not from the
    // game-over panel.
    GameManager::isRestart() = false;
    world().loadSceneNow("Gameplay");
    withoutBoardVideos();
    frames(1);
    press("settingBtn");
    frames(20);
    press("rateAppBtn");
    EXPECT_TRUE(log.contains("not opening https://play.google.com/store/apps/details?id=com.numberfall.game") ||
                log.contains("no window, not opening https://play.google.com/store/apps/details?id=com.numberfall.game"));
    press("facebookBtn");
    EXPECT_TRUE(offered("backBtn")) << "the social button does nothing in this build";
}

// A killed run leaves its pending coins in the store; the next start counts them in on the pop-up.
TEST_F(MainScreenTest, CoinsAKilledRunLeftPendingAreCountedInAtTheNextStart) {
    const int before = coins();
    // Copied before the runtime goes, since the next one must open the same save folder.
    RuntimeOptions options = runtime->options();
    // The runtime is closed before the folder is written to, and the block below closes its store
    // before the new runtime reads it.
    runtime.reset();
    {
        Store killed(options.saveFolder);  // what the killed run had committed
        killed.setInt("ZUVEDEVIRARAV_REWARD_COINS_PENDING", 40);
    }
    runtime = std::make_unique<Runtime>(options);
    // A new runtime knows no scenes, so they are registered again before one is loaded.
    registerScenes(world());
    world().loadSceneNow("Gameplay");
    frames(1);
    EXPECT_EQ(PendingRewardCoins::Count(), 40);
    // The 30 frames are the delay before the pop-up. Five frames a coin is the 4.2 rounded up, so
    // 200 frames are more than forty coins need.
    frames(30 + 40 * 5);
    EXPECT_EQ(coins(), before + 40);
    EXPECT_EQ(PendingRewardCoins::Count(), 0);
    EXPECT_EQ(ui().rewardCoinsControl->coinTxt->text(), "40");
}

}  // namespace
}  // namespace nf
