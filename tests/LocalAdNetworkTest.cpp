// The local ad network on its own: delivery to the main thread or the worker, fill and start failures, the
// video's timeline, disposal and listeners that are gone. Time is the real time handed to pump().
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/LocalAdNetwork.h"

namespace nf::ad {
namespace {

// Writes down every callback it hears, with the thread it heard it on.
struct Ear : SdkInitListener, RewardVideoAdListener, RewardAdInteractionListener, ExpressAdListener {
    std::vector<std::string> heard;
    // Runs parallel to heard: the entry at an index is the thread on which the callback at that
    // index arrived.
    std::vector<std::thread::id> threads;
    std::shared_ptr<RewardVideoAd> video;
    std::shared_ptr<ExpressBannerAd> banner;

    void note(std::string what) {
        heard.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    void OnSdkInit(bool success, const std::string& message) override {
        note(std::string("init ") + (success ? "ok: " : "failed: ") + message);
    }
    void OnError(int code, const std::string& message) override { note("error " + std::to_string(code) + ": " + message); }
    void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) override {
        note("loaded");
        // Holds the latest video only. A test that needs two must copy this pointer before the
        // second load replaces it.
        video = std::move(ad);
    }
    void OnExpressAdLoad(std::shared_ptr<ExpressBannerAd> ad) override {
        note("banner loaded");
        banner = std::move(ad);
    }
    void OnAdShow() override { note("show"); }
    void OnAdVideoBarClick() override { note("bar click"); }
    void OnAdClose() override { note("close"); }
    void OnVideoComplete() override { note("complete"); }
    void OnVideoError() override { note("video error"); }
    void OnRewardArrived(bool verified, const RewardBundle& r) override {
        // A verified reward reads "reward verified 10 gems"; without the flag the word is left
        // out, so the text alone tells the two apart.
        note("reward " + std::string(verified ? "verified " : "") + std::to_string(r.rewardAmount) + " " + r.rewardName);
    }
    void OnSkippedVideo() override { note("skipped"); }
};

// Each parameterized test runs once with a real worker thread and once with the inline worker,
// which answers on the calling thread.
enum class WorkerKind { Thread, Inline };

class LocalAdNetworkTest : public ::testing::TestWithParam<WorkerKind> {
protected:
    void SetUp() override { Log::setQuiet(true); }

    // May be called again within a test to get a new network and a new native for it. The clock is
    // not reset, so a second network starts at whatever time the first one reached.
    void make(LocalAdNetworkSettings s = {}) {
        std::unique_ptr<AdWorker> worker;
        if (GetParam() == WorkerKind::Thread)
            worker = std::make_unique<ThreadAdWorker>();
        else
            worker = std::make_unique<InlineAdWorker>();
        network = std::make_shared<LocalAdNetwork>(s, std::move(worker));
        native = network->CreateAdNative();
    }
    // Real time runs on in steps of a frame.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that falls just short through
        // floating point does not lose one: 0.55 seconds are 33 steps.
        for (int i = int(seconds * 60 + 0.5); i > 0; --i) {
            now += 1.0 / 60;
            network->pump(now);
        }
    }
    // Lets the start finish before asking for the video, and waits long enough for both answers.
    // Afterwards heard holds exactly two entries, the start's and the load's, and tests that skip
    // the first two entries rely on this.
    void startAndLoad(bool mainThread = true) {
        network->Start(ear);
        run(0.55);
        native->LoadRewardVideoAd(slot, ear, mainThread);
        run(0.55);
    }
    void play() {
        ASSERT_TRUE(ear->video);
        // The listener must be in place before the video is shown, or the "show" callback would
        // have nobody to reach.
        ear->video->SetRewardAdInteractionListener(ear, true);
        ear->video->ShowRewardVideoAd();
        // Pumping at an unchanged time delivers the callback without using up any of the video, so
        // times run by a test afterwards count from its beginning.
        network->pump(now);
    }

    std::shared_ptr<LocalAdNetwork> network;
    std::unique_ptr<AdNative> native;
    // Loops over several cases put a new ear here for each one, so that heard and threads start
    // empty.
    std::shared_ptr<Ear> ear = std::make_shared<Ear>();
    AdSlot slot = AdSlotBuilder().SetRewardName("gems").SetRewardAmount(10).Build();
    double now = 0;
};

TEST_P(LocalAdNetworkTest, StartsThenLoadsAfterTheirDelaysAndAnswersOnTheMainThreadWhenAskedTo) {
    make();
    network->Start(ear);
    run(0.45);
    EXPECT_TRUE(ear->heard.empty()) << "not before the delay";
    EXPECT_FALSE(network->IsSdkReady());
    // 0.45 and 0.1 seconds make 0.55, which places the start delay between 27 and 33 frames.
    run(0.1);
    ASSERT_EQ(ear->heard, (std::vector<std::string>{"init ok: started"}));
    EXPECT_TRUE(network->IsSdkReady());
    native->LoadRewardVideoAd(slot, ear, true);
    // Loads are counted when they are asked for, before an answer comes.
    EXPECT_EQ(network->loads(), 1);
    run(0.55);
    ASSERT_EQ(ear->heard.back(), "loaded");
    EXPECT_TRUE(ear->video);
    for (std::thread::id t : ear->threads) EXPECT_EQ(t, std::this_thread::get_id());
}

// A listener that did not ask for the main thread, or a network told to ignore the wish, hears on the worker.
TEST_P(LocalAdNetworkTest, WorkerDeliveryAnswersOffTheMainThreadWithTheThreadWorker) {
    struct Case {
        const char* name;
        bool deliverOnWorker;
        bool listenerAsksMain;
    };
    // The first case asks for the worker itself. In the second the listener asks for the main
    // thread, but the network's setting overrides the wish.
    for (const Case& c : {Case{"the listener asks for the worker", false, false},
                          Case{"the network delivers on the worker", true, true}}) {
        SCOPED_TRACE(c.name);
        LocalAdNetworkSettings s;
        s.deliverOnWorker = c.deliverOnWorker;
        make(s);
        ear = std::make_shared<Ear>();
        startAndLoad(c.listenerAsksMain);
        ASSERT_EQ(ear->heard.back(), "loaded");
        const bool offMain = ear->threads.back() != std::this_thread::get_id();
        // The last callback is the load's answer. The inline worker has no thread of its own, so
        // with it the answer still arrives on the test's thread.
        EXPECT_EQ(offMain, GetParam() == WorkerKind::Thread);
    }
}

TEST_P(LocalAdNetworkTest, NoFillAndOfflineFailWithAMessage) {
    struct Case {
        const char* name;
        AdFill fill;
        std::vector<std::string> heard;
    };
    // The three entries answer the start, the video load and the banner load, in that order.
    // Without fill the network still starts and only the loads fail; offline the start fails and
    // each load then reports that.
    const Case cases[] = {
        {"fill", AdFill::Fill, {"init ok: started", "loaded", "banner loaded"}},
        {"no fill", AdFill::NoFill,
         {"init ok: started", "error 20001: no ad to show (no fill)", "error 20001: no ad to show (no fill)"}},
        {"offline", AdFill::Offline,
         {"init failed: the ad network cannot be reached", "error 40000: the ad network has not started",
          "error 40000: the ad network has not started"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAdNetworkSettings s;
        s.fill = c.fill;
        make(s);
        ear = std::make_shared<Ear>();
        startAndLoad();
        native->LoadExpressBannerAd(slot, ear, true);
        run(0.55);
        EXPECT_EQ(ear->heard, c.heard);
        // Failed loads count as well.
        EXPECT_EQ(network->loads(), 2);
        EXPECT_EQ(network->IsSdkReady(), c.fill != AdFill::Offline);
    }
}

TEST_P(LocalAdNetworkTest, AWatchedVideoCompletesRewardsAndWaitsForClose) {
    make();
    startAndLoad();
    play();
    EXPECT_EQ(ear->heard.back(), "show");
    ASSERT_TRUE(network->videoOnScreen());
    EXPECT_FALSE(network->videoOnScreen()->canSkip);
    // Asked for before skipping is allowed, this must have no effect; the full list compared below
    // would show a "skipped" entry.
    network->skipVideo();
    run(1.9);
    EXPECT_FALSE(network->videoOnScreen()->canSkip) << "not before two seconds";
    // Seconds are rounded up for display: were the video four seconds long, 2.1 would be left here
    // and show as 3.
    EXPECT_EQ(std::ceil(network->videoOnScreen()->secondsLeft), 3);
    run(0.2);
    EXPECT_TRUE(network->videoOnScreen()->canSkip);
    // 4.1 seconds have now passed since the video appeared, enough for it to finish and hand out
    // its reward.
    run(2);
    const std::vector<std::string> watched = {"init ok: started", "loaded", "show", "complete",
                                              "reward verified 10 gems"};
    EXPECT_EQ(ear->heard, watched);
    ASSERT_TRUE(network->videoOnScreen());
    EXPECT_TRUE(network->videoOnScreen()->canClose);
    EXPECT_FALSE(network->videoOnScreen()->canSkip);
    run(5);
    EXPECT_EQ(ear->heard, watched) << "it waits for Close";
    network->closeVideo();
    network->pump(now);
    EXPECT_EQ(ear->heard.back(), "close");
    EXPECT_FALSE(network->videoOnScreen());
}

TEST_P(LocalAdNetworkTest, SkippingOrClosingEarlyEndsWithoutTheReward) {
    struct Case {
        const char* name;
        // A pointer to the member function that ends the video, so both ways of leaving share one
        // test body.
        void (LocalAdNetwork::*leave)();
        std::vector<std::string> tail;
    };
    // Skipping reports both "skipped" and "close", while closing early reports only "close";
    // neither may bring "complete" or a reward.
    for (const Case& c : {Case{"skip", &LocalAdNetwork::skipVideo, {"show", "skipped", "close"}},
                          Case{"close early", &LocalAdNetwork::closeVideo, {"show", "close"}}}) {
        SCOPED_TRACE(c.name);
        make();
        ear = std::make_shared<Ear>();
        startAndLoad();
        play();
        // Past the two seconds after which skipping is allowed, but before the video is complete.
        run(2.5);
        (network.get()->*c.leave)();
        // Runs to 5.5 seconds in all, beyond the point where an unbroken video would have paid
        // out, so a reward that came late would be caught.
        run(3);
        EXPECT_EQ(std::vector<std::string>(ear->heard.begin() + 2, ear->heard.end()), c.tail);
        EXPECT_FALSE(network->videoOnScreen());
    }
}

TEST_P(LocalAdNetworkTest, HeadlessAWatchedVideoClosesByItself) {
    LocalAdNetworkSettings s;
    s.closeWhenWatched = true;
    make(s);
    startAndLoad();
    play();
    // Nobody calls closeVideo here; the setting alone must bring the final "close".
    run(4.05);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"init ok: started", "loaded", "show", "complete",
                                                     "reward verified 10 gems", "close"}));
    EXPECT_FALSE(network->videoOnScreen());
}

TEST_P(LocalAdNetworkTest, ADisposedVideoLeavesTheScreenSilentlyAndAGoneListenerHearsNothing) {
    make();
    startAndLoad();
    play();
    run(1);
    const auto before = ear->heard;
    // Disposal reports nothing, not even "close", so code that waits for that callback must not
    // count on it after disposing of a video.
    ear->video->Dispose();
    run(5);
    EXPECT_FALSE(network->videoOnScreen());
    EXPECT_EQ(ear->heard, before);

    auto gone = std::make_shared<Ear>();
    native->LoadRewardVideoAd(slot, gone, true);
    // A weak pointer watches the listener without keeping it alive, so the reset below drops the
    // test's only owning reference while the load is still pending.
    std::weak_ptr<Ear> watch = gone;
    gone.reset();
    run(1);  // the answer finds no one, and nothing breaks
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(network->loads(), 2);
}

TEST_P(LocalAdNetworkTest, AVideoShownWhileAnotherPlaysWaitsItsTurn) {
    LocalAdNetworkSettings s;
    s.closeWhenWatched = true;
    make(s);
    startAndLoad();
    auto first = ear->video;
    native->LoadRewardVideoAd(slot, ear, true);
    run(0.55);
    auto second = ear->video;
    ASSERT_NE(first, second);
    first->SetRewardAdInteractionListener(ear, true);
    second->SetRewardAdInteractionListener(ear, true);
    first->ShowRewardVideoAd();
    // Asked for with no pump in between, so the second video has to queue behind the first instead
    // of replacing it.
    second->ShowRewardVideoAd();
    // Time for one whole video and its automatic close, but not for two, so a video still on
    // screen must be the second. The next 4.05 seconds finish that one.
    run(4.05);
    EXPECT_TRUE(network->videoOnScreen()) << "the second one plays now";
    run(4.05);
    EXPECT_FALSE(network->videoOnScreen());
    int shows = 0, closes = 0;
    for (const auto& h : ear->heard) {
        shows += h == "show";
        closes += h == "close";
    }
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(closes, 2);
}

TEST(AdFillNames, TheCommandLineWordsAndNothingElse) {
    EXPECT_EQ(adFillNamed("fill"), AdFill::Fill);
    EXPECT_EQ(adFillNamed("no-fill"), AdFill::NoFill);
    EXPECT_EQ(adFillNamed("offline"), AdFill::Offline);
    // Matching is exact and minds upper and lower case; an unknown word gives no value instead of
    // falling back to a default.
    EXPECT_EQ(adFillNamed("Fill"), std::nullopt);
    EXPECT_EQ(adFillNamed(""), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Workers, LocalAdNetworkTest, ::testing::Values(WorkerKind::Thread, WorkerKind::Inline),
                         [](const auto& info) { return info.param == WorkerKind::Thread ? "thread" : "inline"; });

}  // namespace
}  // namespace nf::ad
