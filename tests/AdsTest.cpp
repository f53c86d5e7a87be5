// Ads in the real game scene: the trigger's "ADS" payloads, the glue's loads and banner, and the revive
// earned by a rewarded video, which must end exactly once whatever the video does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/AdManager.h"
#include "ads/AdsDump.h"
#include "ads/AdsManager.h"
#include "ads/ExampleAds.h"
#include "core/EventManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "merge/Config.h"
#include "merge/GameController.h"
#include "platform/AdNetworkHost.h"
#include "screens/UIManager.h"
#include "services/CoinManager.h"
#include "tests/AdNetworkFixture.h"
#include "tests/GameplayFixture.h"
#include "tests/PlayScript.h"
#include "tests/Subscription.h"

namespace nf {
namespace {

using ZuvedeviRarav::AdManager;
using ZuvedeviRarav::CoinManager;

// Drives ads through the ways the game reaches them, the "ADS" event, the glue's loads and the
// revive button, and judges the result by game state, coins, log lines and what the local network
// shows. A revive press opens a request in the ad service. It stays open until the video reports
// an ending or a thirty-second watchdog runs out, and the game then continues or ends. Network
// settings take effect when the network is made, so tests remake it before making the offer.
// Remaking or reloading replaces the scene, so its objects are fetched again afterwards.
class AdsTest : public test::AdNetworkTest {
public:
    AdsManager& trigger() { return *world().findFirst<AdsManager>(); }
};


// ---- the trigger and the glue ------------------------------------------------------------------------------

TEST_F(AdsTest, AdsPayloadsLoadAVideoABannerOrNothing) {
    struct Case {
        const char* name;
        bool openAllAds;
        EventData payload;
        // Loads asked of the network, with videos and banners counted alike: payloads 1 and 0 both
        // give 1.
        int loads;
        bool video;
        bool banner;
        // Log lines naming the event. A bad payload gives one with the ads on and none with them
        // off, so the switch is decided before the payload is looked at.
        int warnings;
    };
    const Case cases[] = {
        {"1 with the ads on", true, {std::int32_t{1}}, 1, true, false, 0},
        {"1 with the ads off", false, {std::int32_t{1}}, 0, false, false, 0},
        {"0: a banner", true, {std::int32_t{0}}, 1, false, true, 0},
        {"2: nothing", true, {std::int32_t{2}}, 0, false, false, 0},
        {"no payload", true, {}, 0, false, false, 1},
        {"a string", true, {std::string("1")}, 0, false, false, 1},
        {"a bad payload with the ads off", false, {std::string("1")}, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case: the "2: nothing" case expects no banner straight after the case
        // that put one up.
        reload();
        trigger().openAllAds = c.openAllAds;
        // The network outlives the reload, so its running total is compared as a difference.
        const int before = network().loads();
        Log::Capture log;
        EXPECT_NO_THROW(EventManager::FireEvent("ADS", c.payload));
        frames(60);
        EXPECT_EQ(network().loads() - before, c.loads);
        EXPECT_EQ(videoShowing(), c.video);
        EXPECT_EQ(network().bannerOnScreen().has_value(), c.banner);
        EXPECT_EQ(log.count("\"ADS\""), c.warnings);
        EXPECT_EQ(game().GetGameState(), GameState::Prepare);
        // A video plays on through a scene load. Without this wait, the first case's video could
        // still be showing when the second case expects none.
        until([&] { return !videoShowing(); }, 400);
    }
}

TEST_F(AdsTest, SixDrawsOnTheBoardBringOneVideoThatGrantsNothing) {
    const int coins = CoinManager::Instance->Coins();
    // Each press is followed by one frame, so the six draws are handled one after another and must
    // still add up to a single load.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(pressIfShown("getWeaponBtn"));
    frames(60);
    EXPECT_EQ(describeAds()["loads"], 1);
    EXPECT_EQ(describeAds()["rewardAd"], "showing");
    ASSERT_TRUE(until([&] { return !videoShowing(); }, 400));
    EXPECT_EQ(CoinManager::Instance->Coins(), coins);
    EXPECT_EQ(game().GetGameState(), GameState::Prepare);
}

TEST_F(AdsTest, TwoLoadsInARowDropTheFirstHandleAndBothShow) {
    Log::Capture log;
    glue().LoadRewardAd();
    ASSERT_TRUE(until([&] { return videoShowing(); }, 60));
    EXPECT_TRUE(glue().RewardAdLoaded());
    glue().LoadRewardAd();
    // Checked before any frame runs: the old handle goes at the request, not when the new ad
    // arrives. Dropping the handle does not close the video that is on screen.
    EXPECT_FALSE(glue().RewardAdLoaded()) << "dropped when the second load starts";
    EXPECT_TRUE(videoShowing()) << "the first video plays on";
    // Ten seconds at sixty frames a second, enough for the first video to end and the second to
    // show and end in its turn. The counts below need both to have closed.
    frames(600);
    EXPECT_EQ(log.count("OnRewardVideoAdLoad (on main thread true)"), 2);
    EXPECT_EQ(log.count("OnAdShow (on main thread true)"), 2);
    EXPECT_EQ(log.count("OnAdClose (on main thread true)"), 2);
    // Each watched video is asked about one more view, and the glue says yes in gold coins.
    EXPECT_EQ(log.count("ad network: one more view offered: 1个 金币"), 2);
    EXPECT_EQ(ExampleAds::MNextPlayAgainCount(), 1);
}

TEST_F(AdsTest, AFailedLoadLeavesTheGameUnchanged) {
    network().setFill(ad::AdFill::NoFill);
    const int coins = CoinManager::Instance->Coins();
    glue().LoadRewardAd();
    frames(60);
    EXPECT_FALSE(glue().RewardAdLoaded());
    EXPECT_FALSE(videoShowing());
    EXPECT_EQ(glue().InformationText(), "OnRewardError: no ad to show (no fill)");
    EXPECT_EQ(describeAds()["information"], "OnRewardError: no ad to show (no fill)");
    EXPECT_EQ(game().GetGameState(), GameState::Prepare);
    EXPECT_EQ(CoinManager::Instance->Coins(), coins);
    // With no ad held, showing one just changes the status text.
    glue().ShowRewardAd();
    // The text kept by the glue stays in Chinese, while the label on screen gets an English
    // wording of it.
    EXPECT_EQ(glue().InformationText(), "请先加载广告");
    ASSERT_TRUE(glue().information) << "tests run as development builds, which show the status line";
    EXPECT_EQ(glue().information->text(), "load an ad first") << "the font has no Chinese glyphs";
}

// Off the main thread the status text is left alone, but the ad is still kept and shown.
TEST_F(AdsTest, CallbacksOnTheWorkerKeepAndShowTheAdButLeaveTheStatusText) {
    ad::LocalAdNetworkSettings s;
    s.deliverOnWorker = true;
    // The delivery thread is one of the network's settings, so the network has to be made anew
    // before the load.
    remakeNetwork(s);
    Log::Capture log;
    glue().LoadRewardAd();
    ASSERT_TRUE(until([&] { return videoShowing(); }, 60));
    EXPECT_TRUE(glue().RewardAdLoaded());
    // The scene is fresh and the load's callbacks came on the worker, so nothing has written the
    // status yet.
    EXPECT_EQ(glue().InformationText(), "");
    EXPECT_EQ(log.count("OnRewardVideoAdLoad (on main thread false)"), 1);
    EXPECT_EQ(log.count("OnRewardVideoAdLoad (on main thread true)"), 0);
}

TEST_F(AdsTest, TheBannerSizeFollowsTheScreensDensity) {
    struct Case {
        float width, dpi;
        int w, h, warnings;
    };
    // The width is pixels times 160 over dpi and the height three fifths of it, both cut to whole
    // numbers: 1080 at 440 gives 392.7 and 235.6, so 392 by 235. A dpi of zero or less counts as
    // 160, which leaves 1080 as it is, gives a height of 648 and logs one warning.
    for (const Case& c : {Case{1080, 480, 360, 216, 0}, Case{720, 320, 360, 216, 0}, Case{1080, 440, 392, 235, 0},
                          Case{1080, 0, 1080, 648, 1}, Case{1080, -3, 1080, 648, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " px at " + std::to_string(c.dpi) + " dpi");
        Log::Capture log;
        const BannerSize size = bannerSizeFor(c.width, c.dpi);
        EXPECT_EQ(size.width, c.w);
        EXPECT_EQ(size.height, c.h);
        EXPECT_EQ(log.count("160 assumed"), c.warnings);
    }
}

TEST_F(AdsTest, TheVideoCardTakesEveryPressAwayFromTheGame) {
    glue().LoadRewardAd();
    ASSERT_TRUE(until([&] { return videoShowing(); }, 60));
    const int draws = Config::CLICK_GET_WEAPON_COUNT();
    // playScript returns an empty string when the script ran through and otherwise names the line
    // that failed. The board's button counts as not usable while the card is up.
    EXPECT_EQ(test::playScript(*runtime, "press getWeaponBtn\n"),
              "line 1: no shown, usable button named getWeaponBtn");
    // Taps go to bare screen positions, so they reach whatever lies on top there, without the
    // check for a usable button.
    EXPECT_EQ(test::playScript(*runtime, "tap 540 700\ntap 540 1200\n"), "");
    EXPECT_TRUE(Canvas::current().pressStartedOnUi()) << "the card, not the board, took the tap";
    EXPECT_EQ(Config::CLICK_GET_WEAPON_COUNT(), draws);
    EXPECT_EQ(test::playScript(*runtime, "frames 120\npress adSkipBtn\n"), "");
    EXPECT_FALSE(videoShowing());
    EXPECT_EQ(test::playScript(*runtime, "press getWeaponBtn\n"), "") << "the board is back";
}

// ---- the revive ------------------------------------------------------------------------------------------

TEST_F(AdsTest, AReviveEndsOnceThroughTheRewardRuleWhateverTheVideoDoes) {
    struct Case {
        const char* name;
        // Runs after the network is remade and before the offer is made. The offline case reloads
        // the scene, which would throw away an offer already open.
        std::function<void(AdsTest&)> before;  // before Revive is pressed
        std::function<void(AdsTest&)> during;  // once the video shows, or would
        GameState ending;
    };
    auto offline = [](AdsTest& t) {
        ad::LocalAdNetworkSettings s;
        s.fill = ad::AdFill::Offline;
        t.remakeNetwork(s);
    };
    const Case cases[] = {
        {"watched to the end", nullptr, nullptr, GameState::Playing},
        {"skipped", nullptr,
         [](AdsTest& t) {
             // The condition is the press itself: it is tried frame after frame and stops at the
             // first one that finds the button.
             ASSERT_TRUE(t.until([&] { return t.pressIfShown("adSkipBtn"); }, 400));
         },
         GameState::GameOver},
        {"closed early", nullptr,
         [](AdsTest& t) {
             t.frames(240);  // the video has played for two and a half seconds
             t.network().closeVideo();
         },
         GameState::GameOver},
        {"no video to load", [](AdsTest& t) { t.network().setFill(ad::AdFill::NoFill); }, nullptr,
         GameState::GameOver},
        {"the network is offline", offline, nullptr, GameState::GameOver},
        {"the video never ends", nullptr,
         [](AdsTest& t) {
             ASSERT_TRUE(t.until([&] { return t.videoShowing(); }, 120));
             // Disposing drops the ad while its video shows, so no ending reaches the request and
             // the watchdog has to end it.
             t.glue().DisposeAds();
         },
         GameState::GameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the default settings back, since a network left without fill or offline by one case
        // would spoil the next.
        remakeNetwork({});
        if (c.before) c.before(*this);
        reviveOffer();
        const int scored = score().Score;
        const float speed = game().currentBallFallingSpeed;
        const int coins = CoinManager::Instance->Coins();
        int ends = 0, continues = 0;
        // A comparison adds 0 or 1, so the counters hold how often each state was entered from
        // here on. A revive ended twice would show as 2, or as 1 in both.
        test::Subscription watch(GameManager::GameStateChanged, [&](GameState s) {
            ends += s == GameState::GameOver;
            continues += s == GameState::Playing;
        });
        ASSERT_TRUE(pressIfShown("reviveBtn"));
        EXPECT_EQ(game().GetGameState(), GameState::Revive) << "the offer waits for the video";
        EXPECT_FALSE(UIManager::Instance->reviveUI->activeInHierarchy()) << "the press puts the offer away";
        if (c.during) c.during(*this);
        frames(300);  // past the count-down's four seconds: it no longer runs
        // 31 seconds at sixty frames a second, one more than the watchdog needs, so the case whose
        // video never ends also gets here.
        ASSERT_TRUE(until([&] { return game().GetGameState() != GameState::Revive; }, 60 * 31));
        // Whatever might still come; a continued game is left to play on its own.
        if (c.ending == GameState::GameOver) frames(60 * 35);
        // The handler writes to counters local to this loop, so it is unsubscribed before they go.
        watch.end();
        EXPECT_EQ(ends, c.ending == GameState::GameOver ? 1 : 0);
        EXPECT_EQ(continues, c.ending == GameState::Playing ? 1 : 0);
        EXPECT_EQ(CoinManager::Instance->Coins(), coins) << "a revive pays no coins";
        // Both flags have to be clear again, or the next request would start with what this one
        // left.
        EXPECT_FALSE(AdManager::Instance->RewardedVideoRequested());
        EXPECT_FALSE(AdManager::Instance->isAdmobRewardedVideoFinished);
        if (c.ending == GameState::Playing) {
            EXPECT_TRUE(game().IsContinue());
            // The continued game has been running since the video ended and may have scored more
            // by now.
            EXPECT_GE(score().Score, scored);
            EXPECT_EQ(game().currentBallFallingSpeed, speed) << "the falling speed reached stays";
        }
    }
}

// The rule runs on real time: a paused game still gets its ending, after the watchdog's thirty seconds.
TEST_F(AdsTest, TheWatchdogEndsAStalledReviveAfterThirtySecondsOfRealTimeEvenWhilePaused) {
    reviveOffer();
    ASSERT_TRUE(pressIfShown("reviveBtn"));
    ASSERT_TRUE(until([&] { return videoShowing(); }, 120));
    glue().DisposeAds();
    // Held only after the video is up, so the rest of the wait passes with the game paused.
    runtime->clock.hold(TimeHold::Pause, true);
    const double pressedAt = runtime->clock.realTime;
    ASSERT_TRUE(until([&] { return game().GetGameState() != GameState::Revive; }, 60 * 40));
    // The start time is read when the video is already up, about 1.5 seconds after the press, so
    // 28.5 of the thirty seconds are left. The tolerance of 0.05 is three frames.
    EXPECT_NEAR(runtime->clock.realTime - pressedAt, 30 - 1.5, 0.05) << "thirty seconds from the press";
    EXPECT_EQ(game().GetGameState(), GameState::GameOver);
}

// A video that outlasts the watchdog closes after the game has ended: that second ending changes nothing.
TEST_F(AdsTest, AnEndingAfterTheRequestEndedIsDropped) {
    ad::LocalAdNetworkSettings s;
    // Ten seconds longer than the watchdog waits, so the request ends first, with the video still
    // on screen.
    s.videoLength = 40;
    remakeNetwork(s);
    reviveOffer();
    int ends = 0, continues = 0;
    test::Subscription watch(GameManager::GameStateChanged, [&](GameState st) {
        ends += st == GameState::GameOver;
        continues += st == GameState::Playing;
    });
    Log::Capture log;
    ASSERT_TRUE(pressIfShown("reviveBtn"));
    ASSERT_TRUE(until([&] { return game().GetGameState() == GameState::GameOver; }, 60 * 31));
    EXPECT_TRUE(videoShowing());
    // The video came up about 1.5 seconds after the press and lasts 40, so some 11.5 seconds
    // remain when the watchdog ends the game. Fifteen are enough.
    ASSERT_TRUE(until([&] { return !videoShowing(); }, 60 * 15));
    frames(10);
    watch.end();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(continues, 0);
    // The late close finds no open request. It is logged and goes no further, which is why the
    // counts above stay at one and none.
    EXPECT_EQ(log.count("already ended; closed dropped"), 1);
}

TEST_F(AdsTest, ALateEndingNeitherContinuesANewGameNorPaysCoins) {
    struct Case {
        const char* name;
        // Called while the video is on screen, so the request is still open when the game moves on
        // beneath it.
        std::function<void(AdsTest&)> moveOn;
        GameState after;
    };
    const Case cases[] = {
        {"the scene reloaded", [](AdsTest& t) { t.reload(); }, GameState::Prepare},
        {"the game already ended", [](AdsTest& t) { t.game().GameOver(); }, GameState::GameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        reviveOffer();
        ASSERT_TRUE(pressIfShown("reviveBtn"));
        ASSERT_TRUE(until([&] { return videoShowing(); }, 120));
        const int coins = CoinManager::Instance->Coins();
        Log::Capture log;
        c.moveOn(*this);
        ASSERT_TRUE(until([&] { return !videoShowing(); }, 400)) << "the video plays to its end";
        ASSERT_TRUE(until([&] { return !AdManager::Instance->RewardedVideoRequested(); }, 60 * 30));
        EXPECT_EQ(game().GetGameState(), c.after);
        EXPECT_FALSE(game().IsContinue());
        EXPECT_EQ(CoinManager::Instance->Coins(), coins);
        // Unlike an ending that comes after the watchdog, this one still closes its request. What
        // is dropped is its effect on the game, which is no longer the one that asked.
        EXPECT_EQ(log.count("in a game that has moved on; dropped"), 1);
    }
}

// Asked for away from the revive offer (the game-over panel's button, were a video ever ready), a watched video
// pays whole fives from 50 to 95 through the coin pop-up; one whose screen has gone by its end pays nothing.
TEST_F(AdsTest, AVideoForCoinsPaysWholeFivesUnlessItsScreenHasGone) {
    trigger().openAllAds = false;
    // Plays one video through and returns how many coins it brought, 0 when nothing was paid.
    auto watchOne = [&](bool reloadDuringVideo) {
        const int coins = CoinManager::Instance->Coins();
        AdManager::Instance->ShowRewardedVideoAd(*UIManager::Instance);
        EXPECT_TRUE(until([&] { return videoShowing(); }, 120));
        if (reloadDuringVideo) {
            reload();
            // The reload brought a new trigger with its switch on again.
            trigger().openAllAds = false;
        }
        EXPECT_TRUE(until([&] { return !AdManager::Instance->RewardedVideoRequested(); }, 60 * 30));
        // The largest payment, 95 coins at 0.07 seconds each, takes 6.65 seconds to count in, so
        // eight seconds cover it.
        frames(60 * 8);  // the pop-up counts them in, 0.07 s a coin
        return CoinManager::Instance->Coins() - coins;
    };
    // The amount is drawn at random, so several videos are checked against the range and the step,
    // not against one value.
    for (int i = 0; i < 6; ++i) {
        const int paid = watchOne(false);
        EXPECT_EQ(paid % 5, 0) << paid;
        EXPECT_GE(paid, 50);
        EXPECT_LE(paid, 95);
    }
    EXPECT_EQ(watchOne(true), 0) << "the scene reloaded meanwhile";
    EXPECT_EQ(game().GetGameState(), GameState::Prepare);
}

TEST_F(AdsTest, TheServiceNeverHasAVideoReadyAndWithoutAdmobAsksForNone) {
    EXPECT_FALSE(AdManager::Instance->IsRewardedVideoAdReady());
    reviveOffer();
    AdManager::Instance->rewardedVideoAdType = AdType::TalvenAd;
    const int loads = network().loads();
    AdManager::Instance->ShowRewardedVideoAd(*UIManager::Instance);
    frames(120);
    // With the other ad type the call returns without a load and leaves no request open, so there
    // is nothing for the watchdog to end.
    EXPECT_EQ(network().loads(), loads);
    EXPECT_FALSE(AdManager::Instance->RewardedVideoRequested());
    AdManager::Instance->rewardedVideoAdType = AdType::Admob;
}

}  // namespace
}  // namespace nf
