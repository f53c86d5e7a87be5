// Our own stand-in for an advertising network, behind the SDK interface: it starts and loads after a short
// delay of real time on its worker, plays "videos" the game draws as a full-screen card, and shows banners.
//
// - Main thread only, except what runs as the worker's tasks; pump() once a frame moves everything on: the
//   video on screen, then the worker's due tasks, then the callbacks waiting for the main thread, all before
//   it returns.
// - Callbacks follow each listener's wish (main thread or worker) unless deliverOnWorker says otherwise; those
//   of a disposed ad or a listener that is gone are dropped.
// - A video plays for videoLength seconds of real time; Skip is offered after skipAfter seconds, Close once it
//   was watched (closing from skipAfter on ends it unwatched). Videos shown while one plays wait their turn.
// - A video's card says what watching it gives, as the game told the network before showing it (nothing, unless
//   told); the network itself grants nothing.
// - Fill decides every load: a fill answers with an ad, no-fill with an error; offline fails the start, and a
//   load before a successful start fails.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/AdSdk.h"
#include "platform/AdWorker.h"
#include "platform/MainThreadQueue.h"

namespace nf::ad {

enum class AdFill { Fill, NoFill, Offline };

// The --ads names: "fill", "no-fill", "offline"; nothing for any other word.
std::optional<AdFill> adFillNamed(std::string_view name);

struct LocalAdNetworkSettings {
    AdFill fill = AdFill::Fill;
    // Delivers every callback on the worker thread, even where the main thread was asked for.
    bool deliverOnWorker = false;
    // A watched video closes by itself instead of waiting for Close (headless runs have no one to press it).
    bool closeWhenWatched = false;
    double startDelay = 0.5;
    double loadDelay = 0.5;
    double videoLength = 4;
    double skipAfter = 2;
    // Of the screen the banner is shown on; 160 when it cannot be known.
    float dpi = 160;
};

// What watching a video to its end gives, for its card to say.
enum class VideoReward { Nothing, Continue, Coins };

class LocalRewardVideoAd;
class LocalExpressBannerAd;

// What the video card shows while a video plays.
struct VideoOnScreen {
    double secondsLeft = 0;
    bool canSkip = false;
    bool canClose = false;
    int tip = 0;  // which of the card's tips, chosen when the video was loaded
    VideoReward reward = VideoReward::Nothing;
};

// Where a banner sits, in screen pixels from the top-left.
struct BannerOnScreen {
    float x = 0, y = 0, width = 0, height = 0;
    int slideIntervalMilliseconds = 0;
};

class LocalAdNetwork final : public AdSdk, public std::enable_shared_from_this<LocalAdNetwork> {
public:
    LocalAdNetwork(LocalAdNetworkSettings settings, std::unique_ptr<AdWorker> worker);
    ~LocalAdNetwork() override;

    // AdSdk
    void Init(const SdkConfig& config) override;
    void Start(std::weak_ptr<SdkInitListener> listener) override;
    bool IsSdkReady() const override { return started_; }
    std::unique_ptr<AdNative> CreateAdNative() override;

    void pump(double realNow);

    // The card's buttons.
    void skipVideo();
    void closeVideo();
    // What the card of one of this network's videos says it gives; an ad of another network is left alone.
    static void promise(RewardVideoAd& ad, VideoReward reward);

    std::optional<VideoOnScreen> videoOnScreen() const;
    std::optional<BannerOnScreen> bannerOnScreen() const;
    // Load requests of any format since the network was made.
    int loads() const { return loads_; }
    // What the game last asked of the network, as a network's console lists it.
    const SdkConfig& config() const { return config_; }
    const AdSlot& lastRewardSlot() const { return rewardSlot_; }
    const AdSlot& lastBannerSlot() const { return bannerSlot_; }
    const LocalAdNetworkSettings& settings() const { return settings_; }
    // From the next start or load on.
    void setFill(AdFill fill) { settings_.fill = fill; }
    // From the next video watched to its end on.
    void setCloseWhenWatched(bool close) { settings_.closeWhenWatched = close; }
    bool onWorker() const { return worker_->onWorker(); }

private:
    friend class LocalAdNative;
    friend class LocalRewardVideoAd;
    friend class LocalExpressBannerAd;
    struct Playing {
        std::shared_ptr<LocalRewardVideoAd> ad;
        double startedAt = 0;
        bool watched = false;
    };

    // Runs the call on the listener's side: queued for the main thread, or as a worker task due now.
    void deliver(bool toMainThread, InlineCallback call);
    void loadRewardVideo(const AdSlot& slot, std::weak_ptr<RewardVideoAdListener> listener, bool main);
    void loadBanner(const AdSlot& slot, std::weak_ptr<ExpressAdListener> listener, bool main);
    // The reason a load fails now, or empty when it fills.
    std::string refusal() const;
    void present(std::shared_ptr<LocalRewardVideoAd> ad);
    void beginFront();
    void endFront();
    void advanceVideo();
    void withdraw(const LocalRewardVideoAd& ad);
    void showBanner(std::shared_ptr<LocalExpressBannerAd> banner, float x, float y);
    void withdraw(const LocalExpressBannerAd& banner);

    LocalAdNetworkSettings settings_;
    std::unique_ptr<AdWorker> worker_;
    MainThreadQueue mainThread_;
    double now_ = 0;
    bool started_ = false;
    int loads_ = 0;
    int tipsGiven_ = 0;
    std::deque<Playing> videos_;
    std::shared_ptr<LocalExpressBannerAd> banner_;
    BannerOnScreen bannerAt_;
    SdkConfig config_;
    AdSlot rewardSlot_;
    AdSlot bannerSlot_;
};

}  // namespace nf::ad
