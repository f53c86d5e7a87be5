// The one component that talks to the advertising network SDK: it starts the SDK when the game scene starts
// and loads rewarded videos and express banners, each shown as soon as it has loaded. What happens in an ad
// changes nothing in the game, except for a video asked for with a watcher, which hears how it ended.
//
// - Every callback names in its log line whether it runs on the main thread, and writes its status text only
//   there; keeping and showing a loaded ad happen on either thread.
// - What reaches the game happens on the main thread, whatever thread the network answered on: a watcher hears
//   its video's ending there, in the frame it came or, from another thread, in the next one.
// - From the moment a rewarded video is on screen (our own card, or a network's full-screen view on a phone)
//   until it has closed, failed or been disposed of, game time is held, as the pause holds it.
// - Callbacks that arrive after this component is gone are dropped: it owns the listeners the SDK holds weakly.
// - Of the network's eight formats the game uses two, so only their handles exist: rewardAd and mExpressBannerAd.
//   The splash, full-screen video, native banner, feed, express feed and draw feed ads are never loaded, so they
//   have no handles, no load or show operations, and DisposeAds disposes the two there are, video first.
// - useMediation is a constant: nothing in the game turns mediation off.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdSession.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "platform/AdSdk.h"
#include "platform/LocalAdNetwork.h"
#include "platform/MainThreadQueue.h"

namespace nf {
class UiLabel;
}

// How a rewarded video asked for with a watcher came to an end; Closed follows Completed for a watched one.
enum class RewardedVideoOutcome { Completed, Closed, Failed };
using RewardedVideoWatcher = std::function<void(RewardedVideoOutcome, const std::string& detail)>;

// The banner's accepted size in density-independent units for a screen width in pixels and its density.
struct BannerSize {
    int width = 0;
    int height = 0;
};
BannerSize bannerSizeFor(float screenWidthPixels, float dpi);

class ExampleAds : public nf::Behaviour<ExampleAds> {
public:
    // The thread the game runs on; callbacks compare their own with it.
    static inline std::thread::id MainThreadId;
    static int& MNowPlayAgainCount() { return Session::get<AdSession>().nowPlayAgainCount; }
    static int& MNextPlayAgainCount() { return Session::get<AdSession>().nextPlayAgainCount; }
    static constexpr bool useMediation = true;

    // The network's settings for this game.
    std::string appId = "5461187";
    std::string appName = "Numberfall";
    std::string rewardPlacementId = "103718277";
    std::string bannerPlacementId = "103718305";
    // The network's own enciphered document, handed over as it is; nothing here reads it.
    std::string customLocalConfig =
        R"({"cypher":2,"message":"bmZsLWxvY2FsLW1lZGlhdGlvbjpyZXdhcmQ9MTAzNzE4Mjc3O2Jhbm5lcj0xMDM3MTgzMDU="})";

    // Development overlay for the status texts; may be unset.
    nf::Ref<nf::UiLabel> information;

    ExampleAds() = default;
    // A copy owns listeners of its own.
    ExampleAds(const ExampleAds& o);

    void LoadRewardAd() { LoadRewardAd(nullptr, nf::ad::VideoReward::Nothing); }
    // The watcher hears once how the video ended, or that it never came; the card says what the video gives.
    void LoadRewardAd(RewardedVideoWatcher watcher, nf::ad::VideoReward reward);
    void LoadMediationRewardAd() { LoadRewardAd(); }
    void ShowRewardAd();
    void ShowMediationRewardAd() { ShowRewardAd(); }
    void LoadExpressBannerAd();
    void ShowExpressBannerAd();
    void DisposeAds();

    // The last status text, whether or not a label shows it.
    const std::string& InformationText() const { return informationText_; }
    bool RewardAdLoaded() const { return rewardAd != nullptr; }
    bool RewardAdLoading() const;
    // Loaded and shown, but waiting for the screen behind another video.
    bool RewardAdWaiting() const;
    bool RewardAdShowing() const;
    bool BannerLoaded() const { return mExpressBannerAd != nullptr; }

    void awake() override;
    void start() override;
    // Endings waiting for the main thread arrive while a video holds game time.
    bool runsWhilePaused() const override { return true; }
    void update() override;
    void onDestroy() override;

private:
    class SdkStart;
    class RewardSession;
    class BannerSession;

    static bool onMainThread() { return std::this_thread::get_id() == MainThreadId; }
    void SdkInitCallback(bool success, const std::string& message);
    void setInformation(const std::string& text);
    void finished(const RewardSession& session);
    // Runs the call here at once on the main thread; from another thread, when the next frame drains the queue.
    void onMain(nf::ad::InlineCallback call);
    void holdGameTimeWhileShowing();
    nf::ad::MediationConfig GetMediationConfig() const;
    static nf::ad::PrivacyConfig GetPrivacyConfiguration();

    std::shared_ptr<nf::ad::RewardVideoAd> rewardAd;
    std::shared_ptr<nf::ad::ExpressBannerAd> mExpressBannerAd;
    std::shared_ptr<SdkStart> sdkStart_;
    std::vector<std::shared_ptr<RewardSession>> rewardSessions_;
    std::shared_ptr<BannerSession> bannerSession_;
    std::unique_ptr<nf::ad::AdNative> adNative_;
    nf::ad::MainThreadQueue mainThread_;
    std::string informationText_;
};
