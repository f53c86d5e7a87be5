// The rewarded video as a player meets it in the real game scene: what its card says it gives, the keys that
// close or skip it, the game time it holds, the revive offer's words and loading sign, and endings that reach
// the game on the main thread and exactly once, however late the player closes a watched video.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>

#include "ads/AdManager.h"
#include "ads/AdsManager.h"
#include "ads/ExampleAds.h"
#include "app/StateDump.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "merge/GameController.h"
#include "platform/AdNetworkHost.h"
#include "screens/UIManager.h"
#include "services/CoinManager.h"
#include "tests/AdNetworkFixture.h"
#include "tests/GameplayFixture.h"
#include "tests/PlayScript.h"

namespace nf {
namespace {

using ZuvedeviRarav::AdManager;
using ZuvedeviRarav::CoinManager;

// What the state changes of one stretch of play were, and on which thread they came.
struct StateChanges {
    int continues = 0;
    int ends = 0;
    int offMainThread = 0;
};

class RewardedVideoTest : public test::AdNetworkTest {
public:
    void TearDown() override {
        GameManager::GameStateChanged.remove(token_);
        AdNetworkTest::TearDown();
    }

    bool watched() { return videoShowing() && network().videoOnScreen()->canClose; }
    bool shown(const std::string& name) {
        const GameObject* o = world().findObject(name);
        return o && o->activeInHierarchy();
    }

    std::string script(const std::string& text) { return test::playScript(*runtime, text); }
    // Counts the game's state changes from now on, afresh; removed at the latest when the test ends.
    const StateChanges& watchStateChanges() {
        GameManager::GameStateChanged.remove(token_);
        changes_ = {};
        const std::thread::id main = std::this_thread::get_id();
        token_ = GameManager::GameStateChanged.add([this, main](GameState s) {
            changes_.continues += s == GameState::Playing;
            changes_.ends += s == GameState::GameOver;
            changes_.offMainThread += std::this_thread::get_id() != main;
        });
        return changes_;
    }

    // The words the video card shows now.
    std::set<std::string> cardWords() {
        std::set<std::string> words;
        std::vector<UiLabel*> labels;
        world().findAll(labels);
        const GameObject* card = world().findObject("adVideoCard");
        for (UiLabel* l : labels) {
            if (!l->gameObject().activeInHierarchy()) continue;
            for (const Transform* t = &l->transform(); t; t = t->parent())
                if (&t->gameObject() == card) words.insert(l->text());
        }
        return words;
    }

private:
    StaticEvent<GameState>::Token token_ = 0;
    StateChanges changes_;
};

std::string sixDraws() {
    std::string s;
    for (int i = 0; i < 6; ++i) s += "press getWeaponBtn\n";
    return s;
}

constexpr const char* continueWords = "Watch to the end to continue";
constexpr const char* thanksWords = "Thanks for watching";
constexpr const char* coinsWords = "Watch to the end for coins";
constexpr const char* earnedWords = "REWARD EARNED";

// ---- the card's words ------------------------------------------------------------------------------------

TEST_F(RewardedVideoTest, TheCardSaysWhatTheVideoGivesAndOnlyAVideoThatGivesSomethingIsEverEarned) {
    struct Case {
        const char* name;
        std::function<void(RewardedVideoTest&)> ask;
        const char* promise;
        bool earns;
    };
    const Case cases[] = {
        {"the board's sixth draw", [](RewardedVideoTest& t) { ASSERT_EQ(t.script(sixDraws()), ""); }, thanksWords,
         false},
        {"the revive offer",
         [](RewardedVideoTest& t) {
             t.reviveOffer();
             ASSERT_EQ(t.script("press reviveBtn\n"), "");
         },
         continueWords, true},
        {"coins", [](RewardedVideoTest&) { AdManager::Instance->ShowRewardedVideoAd(*UIManager::Instance); },
         coinsWords, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remakeNetwork({});
        network().setCloseWhenWatched(false);
        c.ask(*this);
        ASSERT_TRUE(until([&] { return videoShowing(); }, 200));
        std::set<std::string> seen;
        while (!watched() && videoShowing()) {
            const auto words = cardWords();
            EXPECT_EQ(words.count(c.promise), 1u);
            EXPECT_EQ(words.count("seconds left"), 1u);
            seen.insert(words.begin(), words.end());
            frames(1);
        }
        ASSERT_TRUE(watched());
        const auto words = cardWords();
        seen.insert(words.begin(), words.end());
        EXPECT_EQ(words.count(c.promise), 1u) << "still said once watched";
        EXPECT_EQ(words.count(earnedWords), c.earns ? 1u : 0u);
        EXPECT_EQ(words.count("CLOSE"), 1u);
        for (const char* other : {continueWords, thanksWords, coinsWords}) {
            if (other != std::string(c.promise)) {
                EXPECT_EQ(seen.count(other), 0u) << other;
            }
        }
        if (!c.earns) {
            EXPECT_EQ(seen.count(earnedWords), 0u);
        }
        ASSERT_EQ(script("press adCloseBtn\nframes 2\n"), "");
        EXPECT_FALSE(videoShowing());
    }
}

// ---- keys and gamepad buttons on the card ----------------------------------------------------------------

TEST_F(RewardedVideoTest, KeysAndGamepadButtonsCloseAWatchedVideoOrSkipOneWhereATapWould) {
    struct Case {
        const char* name;
        const char* wait;   // before the key: the video is watched, or skipping is offered
        const char* press;  // the key or the gamepad button, pressed and let go
        GameState ending;
    };
    const Case cases[] = {
        {"Enter closes", "frames 400\n", "key Return\n", GameState::Playing},
        {"A closes", "frames 400\n", "gamepad a 1\ngamepad a 0\n", GameState::Playing},
        {"Esc skips", "frames 240\n", "key Escape\n", GameState::GameOver},
        {"B skips", "frames 240\n", "gamepad b 1\ngamepad b 0\n", GameState::GameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remakeNetwork({});
        network().setCloseWhenWatched(false);
        reviveOffer();
        ASSERT_EQ(script(std::string("press reviveBtn\n") + c.wait), "");
        ASSERT_TRUE(videoShowing());
        EXPECT_EQ(game().GetGameState(), GameState::Revive);
        ASSERT_EQ(script(c.press), "");
        frames(2);
        EXPECT_FALSE(videoShowing());
        EXPECT_EQ(game().GetGameState(), c.ending);
        EXPECT_FALSE(shown("pauseUI")) << "Esc went to the card, not to the pause beneath it";
    }
}

// Before the skip is offered, and while a watched video shows Close, the other button's keys do nothing.
TEST_F(RewardedVideoTest, AKeyPressesOnlyTheButtonTheCardShows) {
    network().setCloseWhenWatched(false);
    reviveOffer();
    ASSERT_EQ(script("press reviveBtn\nframes 120\n"), "");
    ASSERT_TRUE(videoShowing());
    ASSERT_FALSE(network().videoOnScreen()->canSkip);
    ASSERT_EQ(script("key Escape\nkey Return\ngamepad b 1\ngamepad b 0\ngamepad a 1\ngamepad a 0\n"), "");
    EXPECT_TRUE(videoShowing()) << "neither Skip nor Close is shown yet";
    ASSERT_TRUE(until([&] { return watched(); }, 400));
    ASSERT_EQ(script("key Escape\ngamepad b 1\ngamepad b 0\n"), "");
    EXPECT_TRUE(videoShowing()) << "a watched video offers no Skip";
    EXPECT_EQ(game().GetGameState(), GameState::Revive);
}

// ---- game time behind the card ---------------------------------------------------------------------------

// Play pressed just after the sixth draw: the board's video comes over a game that has begun, and holds it.
TEST_F(RewardedVideoTest, AVideoOverARunningGameHoldsItsTimeUntilTheCardCloses) {
    network().setCloseWhenWatched(false);
    ASSERT_EQ(script(sixDraws() + "press playBtn\n"), "");
    ASSERT_EQ(game().GetGameState(), GameState::Playing);
    ASSERT_TRUE(until([&] { return videoShowing(); }, 40)) << "the video comes within half a second";
    frames(1);
    const double heldAt = Time::time();
    const int score = this->score().Score;
    const Vec2 player = PlayerController::Instance->transform().position();
    EXPECT_TRUE(Time::heldBy(TimeHold::Ad));
    EXPECT_FALSE(Time::heldBy(TimeHold::Pause));
    EXPECT_EQ(dumpState(*runtime)["paused"], true);
    EXPECT_EQ(script("frames 300\nkey Left\nkey Left\n"), "");
    EXPECT_EQ(Time::time(), heldAt) << "no game time passes behind the card";
    EXPECT_EQ(this->score().Score, score);
    EXPECT_EQ(PlayerController::Instance->transform().position(), player);
    EXPECT_FALSE(shown("pauseUI")) << "held without the pause panel";
    ASSERT_TRUE(watched());
    EXPECT_EQ(script("press adCloseBtn\nframes 60\n"), "");
    EXPECT_FALSE(Time::paused());
    EXPECT_NEAR(Time::time(), heldAt + 1, 1e-3) << "the game goes on from the frame after the close";
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
}

// The pause and the card hold game time each on their own: a video ending in a pause leaves the game paused.
TEST_F(RewardedVideoTest, AVideoThatEndsDuringThePauseLeavesTheGamePaused) {
    ASSERT_EQ(script(sixDraws() + "press playBtn\nkey P\n"), "");
    ASSERT_TRUE(Time::heldBy(TimeHold::Pause));
    ASSERT_TRUE(until([&] { return videoShowing(); }, 40));
    frames(1);
    EXPECT_TRUE(Time::heldBy(TimeHold::Ad));
    ASSERT_TRUE(until([&] { return !videoShowing(); }, 400)) << "headless, a watched video closes by itself";
    frames(2);
    EXPECT_FALSE(Time::heldBy(TimeHold::Ad));
    EXPECT_TRUE(Time::paused()) << "the pause still holds";
    EXPECT_TRUE(shown("pauseUI"));
    const double at = Time::time();
    EXPECT_EQ(script("press resumeBtn\nframes 30\n"), "");
    EXPECT_FALSE(Time::paused());
    EXPECT_GT(Time::time(), at);
}

// A video disposed of while it shows leaves the screen without a word: the game's time must not stay held.
TEST_F(RewardedVideoTest, ADisposedVideoLetsGameTimeGo) {
    glue().LoadRewardAd();
    ASSERT_TRUE(until([&] { return videoShowing(); }, 60));
    frames(1);
    ASSERT_TRUE(Time::heldBy(TimeHold::Ad));
    glue().DisposeAds();
    frames(1);
    EXPECT_FALSE(videoShowing());
    EXPECT_FALSE(Time::paused());
}

// ---- the revive offer ------------------------------------------------------------------------------------

TEST_F(RewardedVideoTest, TheReviveOfferSaysItCostsAVideoAndALoadingSignFillsTheWaitForIt) {
    struct Case {
        const char* name;
        ad::AdFill fill;
        GameState ending;
    };
    for (const Case& c : {Case{"a video", ad::AdFill::Fill, GameState::Playing},
                          Case{"no fill", ad::AdFill::NoFill, GameState::GameOver}}) {
        SCOPED_TRACE(c.name);
        remakeNetwork({});
        network().setFill(c.fill);
        reviveOffer();
        EXPECT_TRUE(shown("reviveHint"));
        EXPECT_EQ(world().findObject("reviveHint")->getComponent<UiLabel>()->text(), "Watch a video to continue");
        EXPECT_TRUE(shown("reviveBtn icon")) << "the video mark on the button";
        EXPECT_FALSE(shown("reviveLoading"));
        ASSERT_EQ(script("press reviveBtn\n"), "");
        const UiImage* ring = world().findObject("reviveLoading fill")->getComponent<UiImage>();
        float least = 1, most = 0;
        int signFrames = 0;
        while (!videoShowing() && game().GetGameState() == GameState::Revive) {
            EXPECT_TRUE(shown("reviveLoading"));
            least = std::min(least, ring->fillAmount);
            most = std::max(most, ring->fillAmount);
            ++signFrames;
            frames(1);
        }
        EXPECT_GE(signFrames, 60) << "the second before the request and the load's half second";
        EXPECT_LT(least, 0.1f);
        EXPECT_GT(most, 0.9f) << "the ring goes round";
        ASSERT_TRUE(until([&] { return game().GetGameState() != GameState::Revive; }, 60 * 10));
        frames(1);
        EXPECT_EQ(game().GetGameState(), c.ending);
        EXPECT_FALSE(shown("reviveLoading"));
    }
}

// ---- how a revive ends -----------------------------------------------------------------------------------

// The watchdog waits for a video to be watched, not for the player to close it.
TEST_F(RewardedVideoTest, AWatchedReviveVideoContinuesTheGameHoweverLateItIsClosed) {
    network().setCloseWhenWatched(false);
    reviveOffer();
    const StateChanges& changes = watchStateChanges();
    ASSERT_EQ(script("press reviveBtn\n"), "");
    const double pressedAt = runtime->clock.realTime;
    ASSERT_TRUE(until([&] { return watched(); }, 400));
    ASSERT_TRUE(until([&] { return runtime->clock.realTime - pressedAt > AdManager::watchdogSeconds + 30; }, 60 * 70));
    EXPECT_EQ(game().GetGameState(), GameState::Revive) << "still waiting for Close";
    EXPECT_TRUE(AdManager::Instance->RewardedVideoRequested());
    ASSERT_EQ(script("press adCloseBtn\nframes 2\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
    EXPECT_TRUE(game().IsContinue());
    EXPECT_EQ(changes.continues, 1);
    EXPECT_EQ(changes.ends, 0);
    EXPECT_FALSE(AdManager::Instance->RewardedVideoRequested());
}

// Without Admob there is no video to wait for: the rule grants the request at once, and only once.
TEST_F(RewardedVideoTest, ARequestForAnotherNetworkEndsAtOnceThroughTheRule) {
    reviveOffer();
    AdManager::Instance->rewardedVideoAdType = AdType::TalvenAd;
    const StateChanges& changes = watchStateChanges();
    const int loads = network().loads();
    Log::Capture log;
    ASSERT_EQ(script("press reviveBtn\nframes 60\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::Playing) << "the revive continues the game";
    EXPECT_TRUE(game().IsContinue());
    EXPECT_FALSE(shown("reviveLoading"));
    EXPECT_EQ(changes.continues, 1);
    EXPECT_EQ(changes.ends, 0);
    EXPECT_EQ(log.count("ends: no video to watch from that network"), 1);
    EXPECT_EQ(network().loads(), loads);
    EXPECT_FALSE(AdManager::Instance->RewardedVideoRequested());

    // Away from the revive offer the same request pays coins, as a watched video would.
    const int coins = CoinManager::Instance->Coins();
    game().Revive();
    game().GameOver();
    AdManager::Instance->ShowRewardedVideoAd(*UIManager::Instance);
    frames(60 * 8);
    const int paid = CoinManager::Instance->Coins() - coins;
    EXPECT_EQ(paid % 5, 0) << paid;
    EXPECT_GE(paid, 50);
    EXPECT_LE(paid, 95);
    AdManager::Instance->rewardedVideoAdType = AdType::Admob;
}

// The network may answer on its own thread; the game hears every ending on the main thread all the same.
TEST_F(RewardedVideoTest, EndingsAnsweredOnTheWorkerReachTheGameOnTheMainThread) {
    struct Case {
        const char* name;
        ad::AdFill fill;
        const char* duringVideo;
        GameState ending;
    };
    const Case cases[] = {
        {"watched", ad::AdFill::Fill, "frames 400\n", GameState::Playing},
        {"skipped", ad::AdFill::Fill, "frames 240\npress adSkipBtn\nframes 5\n", GameState::GameOver},
        {"no fill", ad::AdFill::NoFill, "frames 120\n", GameState::GameOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ad::LocalAdNetworkSettings s;
        s.deliverOnWorker = true;
        s.fill = c.fill;
        remakeNetwork(s);
        reviveOffer();
        const StateChanges& changes = watchStateChanges();
        ASSERT_EQ(script(std::string("press reviveBtn\n") + c.duringVideo), "");
        ASSERT_TRUE(until([&] { return game().GetGameState() != GameState::Revive; }, 60));
        frames(60);
        EXPECT_EQ(game().GetGameState(), c.ending);
        EXPECT_EQ(changes.continues, c.ending == GameState::Playing ? 1 : 0);
        EXPECT_EQ(changes.ends, c.ending == GameState::GameOver ? 1 : 0);
        EXPECT_EQ(changes.offMainThread, 0);
        EXPECT_FALSE(Time::paused()) << "the card's hold was let go on the main thread too";
    }
}

}  // namespace
}  // namespace nf
