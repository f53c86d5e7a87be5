/*
 * Plays the part of an ad network on the local machine: loads answer after a delay, videos run
 * against a clock, and listeners hear of the steps. Requests become timed tasks on the worker,
 * whose results go through deliver() to the thread the listener asked for. pump() drives this: it
 * sets now_, moves the front video on, runs due tasks and then drains the main-thread queue.
 * Videos wait in videos_ and only the front one plays, while a new banner takes the place of the
 * old.
 */
#include "platform/LocalAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "engine/Log.h"

namespace nf::ad {

std::optional<AdFill> adFillNamed(std::string_view name) {
    if (name == "fill") return AdFill::Fill;
    if (name == "no-fill") return AdFill::NoFill;
    if (name == "offline") return AdFill::Offline;
    return std::nullopt;
}

namespace {

template <class Listener>
struct Hearer {
    std::weak_ptr<Listener> listener;
    bool mainThread = true;
};

// Error codes as a network reports them: nothing to show, and not started.
constexpr int noFillCode = 20001;
constexpr int notStartedCode = 40000;

}  // namespace

// ---- the ads ---------------------------------------------------------------------------------------------

class LocalRewardVideoAd final : public RewardVideoAd, public std::enable_shared_from_this<LocalRewardVideoAd> {
public:
    LocalRewardVideoAd(std::weak_ptr<LocalAdNetwork> network, AdSlot slot, int tip)
        : network_(std::move(network)), slot_(std::move(slot)), tip_(tip) {}

    void SetRewardAdInteractionListener(std::weak_ptr<RewardAdInteractionListener> l, bool main) override {
        interaction_ = {std::move(l), main};
    }
    void SetAgainRewardAdInteractionListener(std::weak_ptr<RewardAdInteractionListener> l, bool main) override {
        again_ = {std::move(l), main};
    }
    void SetRewardPlayAgainController(std::weak_ptr<RewardPlayAgainController> c, bool main) override {
        playAgain_ = {std::move(c), main};
    }
    void ShowRewardVideoAd() override {
        if (auto n = network_.lock()) n->present(shared_from_this());
    }
    void Dispose() override {
        // exchange() hands back the old value, so a second Dispose stops here and withdraw() is
        // called at most once per ad. The flag is atomic because callbacks may run on the worker's
        // thread.
        if (disposed_->exchange(true)) return;
        if (auto n = network_.lock()) n->withdraw(*this);
    }

    // Tells the interaction listener, unless this ad was disposed by the time it hears.
    template <class Call>
    void tell(LocalAdNetwork& network, Call call) {
        // The call copies the weak listener and the shared flag, not the ad, so it can run after
        // the ad is gone. The flag is read when the call runs: an ad disposed between posting and
        // hearing stays silent.
        network.deliver(interaction_.mainThread, [l = interaction_.listener, gone = disposed_, call] {
            if (gone->load()) return;
            if (auto listener = l.lock()) call(*listener);
        });
    }
    void askPlayAgain(LocalAdNetwork& network, int nextCount) {
        network.deliver(playAgain_.mainThread, [c = playAgain_.listener, gone = disposed_, nextCount] {
            if (gone->load()) return;
            if (auto controller = c.lock())
                controller->GetPlayAgainCondition(nextCount, [](const PlayAgainAnswer& a) {
                    // Formatted in a line of its own storage: the answer comes as a video ends, mid-play.
                    char line[200];
                    const int n = a.playAgain ? std::snprintf(line, sizeof line, "ad network: one more view offered: %s %s",
                                                              a.rewardAmountText.c_str(), a.rewardName.c_str())
                                              : std::snprintf(line, sizeof line, "ad network: one more view declined");
                    // snprintf returns the length the whole text would have had, or a negative
                    // number on failure. A 250-character line is logged as the 199 characters that
                    // fit before the terminator, and a failure as an empty line.
                    Log::info(std::string_view(line, std::size_t(std::clamp(n, 0, int(sizeof line) - 1))));
                });
        });
    }

    const AdSlot& slot() const { return slot_; }
    int tip() const { return tip_; }
    VideoReward reward() const { return reward_; }
    void setReward(VideoReward reward) { reward_ = reward; }
    bool disposed() const { return disposed_->load(); }

private:
    std::weak_ptr<LocalAdNetwork> network_;
    AdSlot slot_;
    int tip_;
    VideoReward reward_ = VideoReward::Nothing;
    Hearer<RewardAdInteractionListener> interaction_;
    Hearer<RewardAdInteractionListener> again_;
    Hearer<RewardPlayAgainController> playAgain_;
    std::shared_ptr<std::atomic<bool>> disposed_ = std::make_shared<std::atomic<bool>>(false);
};

class LocalExpressBannerAd final : public ExpressBannerAd, public std::enable_shared_from_this<LocalExpressBannerAd> {
public:
    LocalExpressBannerAd(std::weak_ptr<LocalAdNetwork> network, AdSlot slot)
        : network_(std::move(network)), slot_(std::move(slot)) {}

    void SetSlideIntervalTime(int milliseconds) override { slideInterval_ = milliseconds; }
    void SetExpressInteractionListener(std::weak_ptr<ExpressAdInteractionListener> l, bool main) override {
        interaction_ = {std::move(l), main};
    }
    void ShowExpressAd(float x, float y) override {
        if (auto n = network_.lock()) n->showBanner(shared_from_this(), x, y);
    }
    void Dispose() override {
        if (disposed_->exchange(true)) return;
        if (auto n = network_.lock()) n->withdraw(*this);
    }

    void tellShown(LocalAdNetwork& network) {
        network.deliver(interaction_.mainThread, [l = interaction_.listener, gone = disposed_] {
            if (gone->load()) return;
            if (auto listener = l.lock()) listener->OnAdShow();
        });
    }
    const AdSlot& slot() const { return slot_; }
    int slideInterval() const { return slideInterval_; }

private:
    std::weak_ptr<LocalAdNetwork> network_;
    AdSlot slot_;
    int slideInterval_ = 0;
    Hearer<ExpressAdInteractionListener> interaction_;
    std::shared_ptr<std::atomic<bool>> disposed_ = std::make_shared<std::atomic<bool>>(false);
};

class LocalAdNative final : public AdNative {
public:
    explicit LocalAdNative(std::weak_ptr<LocalAdNetwork> network) : network_(std::move(network)) {}
    void LoadRewardVideoAd(const AdSlot& slot, std::weak_ptr<RewardVideoAdListener> listener, bool main) override {
        if (auto n = network_.lock()) n->loadRewardVideo(slot, std::move(listener), main);
    }
    void LoadExpressBannerAd(const AdSlot& slot, std::weak_ptr<ExpressAdListener> listener, bool main) override {
        if (auto n = network_.lock()) n->loadBanner(slot, std::move(listener), main);
    }

private:
    std::weak_ptr<LocalAdNetwork> network_;
};

// ---- the network -----------------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings, std::unique_ptr<AdWorker> worker)
    : settings_(settings), worker_(std::move(worker)) {}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Init(const SdkConfig& config) {
    config_ = config;
    Log::info("ad network: configured for " + config.appName + " (" + config.appId + "), mediation " +
              (config.useMediation ? "on" : "off"));
}

void LocalAdNetwork::Start(std::weak_ptr<SdkInitListener> listener) {
    // The delay counts from the last pump, not from the call. Capturing this is enough because the
    // network owns the worker, which drops its waiting tasks when destroyed.
    worker_->post(now_ + settings_.startDelay, [this, listener] {
        const bool ok = settings_.fill != AdFill::Offline;
        if (ok) started_ = true;
        const std::string message = ok ? "started" : "the ad network cannot be reached";
        deliver(true, [listener, ok, message] {
            if (auto l = listener.lock()) l->OnSdkInit(ok, message);
        });
    });
}

// weak_from_this() needs the network to be owned by a shared_ptr; otherwise the pointer is empty
// and the loader's requests do nothing.
std::unique_ptr<AdNative> LocalAdNetwork::CreateAdNative() { return std::make_unique<LocalAdNative>(weak_from_this()); }

// deliverOnWorker sends even main-thread callbacks to the worker. They are due at now_, so one
// posted from advanceVideo() or a running task still runs in the same pump, while one posted
// between pumps waits for the next.
void LocalAdNetwork::deliver(bool toMainThread, InlineCallback call) {
    if (toMainThread && !settings_.deliverOnWorker)
        mainThread_.post(std::move(call));
    else
        worker_->post(now_, std::move(call));
}

// An empty string means the load may go ahead. The start is tested first, so an Offline network,
// which never sets started_, reports not started rather than no fill.
std::string LocalAdNetwork::refusal() const {
    if (!started_) return "the ad network has not started";
    if (settings_.fill == AdFill::NoFill) return "no ad to show (no fill)";
    return {};
}

void LocalAdNetwork::loadRewardVideo(const AdSlot& slot, std::weak_ptr<RewardVideoAdListener> listener, bool main) {
    ++loads_;
    rewardSlot_ = slot;
    // Taken when the load is asked for, so a refused load uses up a number too: if the second of
    // three loads is refused, the tips of the other two differ by 2.
    const int tip = tipsGiven_++;
    worker_->post(now_ + settings_.loadDelay, [this, slot, listener, main, tip] {
        // Judged after the delay, not at the call: a load asked for before the start has finished
        // still succeeds if started_ is set by the time this task runs.
        const std::string why = refusal();
        const int code = started_ ? noFillCode : notStartedCode;
        auto ad = why.empty() ? std::make_shared<LocalRewardVideoAd>(weak_from_this(), slot, tip) : nullptr;
        deliver(main, [listener, ad, why, code] {
            auto l = listener.lock();
            if (!l) return;
            if (ad)
                l->OnRewardVideoAdLoad(ad);
            else
                l->OnError(code, why);
        });
    });
}

void LocalAdNetwork::loadBanner(const AdSlot& slot, std::weak_ptr<ExpressAdListener> listener, bool main) {
    ++loads_;
    bannerSlot_ = slot;
    worker_->post(now_ + settings_.loadDelay, [this, slot, listener, main] {
        const std::string why = refusal();
        const int code = started_ ? noFillCode : notStartedCode;
        auto ad = why.empty() ? std::make_shared<LocalExpressBannerAd>(weak_from_this(), slot) : nullptr;
        deliver(main, [listener, ad, why, code] {
            auto l = listener.lock();
            if (!l) return;
            if (ad)
                l->OnExpressAdLoad(ad);
            else
                l->OnError(code, why);
        });
    });
}

void LocalAdNetwork::pump(double realNow) {
    now_ = realNow;
    // Comes before the worker runs, so that worker callbacks of a video ending in this frame are
    // heard in this same pump.
    advanceVideo();
    worker_->runDue(realNow);
    // Comes last because the worker's tasks may have posted answers here, which are then heard in
    // the frame they became due.
    mainThread_.drain();
}

// ---- videos on screen --------------------------------------------------------------------------------------

void LocalAdNetwork::promise(RewardVideoAd& ad, VideoReward reward) {
    if (auto* mine = dynamic_cast<LocalRewardVideoAd*>(&ad)) mine->setReward(reward);
}

// Shown from a worker callback, a video still goes on screen on the main thread, which owns the card.
void LocalAdNetwork::present(std::shared_ptr<LocalRewardVideoAd> ad) {
    if (worker_->onWorker()) {
        mainThread_.post([self = weak_from_this(), ad] {
            if (auto n = self.lock()) n->present(ad);
        });
        return;
    }
    if (ad->disposed()) return;
    // The whole queue is searched, not just the front: one ad queued twice would play twice and
    // pay its reward twice.
    for (const Playing& p : videos_)
        if (p.ad == ad) {
            Log::warn("ad network: that video is already on screen");
            return;
        }
    videos_.push_back({std::move(ad)});
    // Only a video put into an empty queue begins now; one behind another waits until endFront()
    // or withdraw() brings it forward.
    if (videos_.size() == 1) beginFront();
}

void LocalAdNetwork::beginFront() {
    if (videos_.empty()) return;
    Playing& p = videos_.front();
    // The clock starts when the video reaches the front, so time spent waiting in the queue does
    // not count as watched.
    p.startedAt = now_;
    p.ad->tell(*this, [](RewardAdInteractionListener& l) { l.OnAdShow(); });
}

void LocalAdNetwork::endFront() {
    videos_.front().ad->tell(*this, [](RewardAdInteractionListener& l) { l.OnAdClose(); });
    videos_.pop_front();
    beginFront();
}

void LocalAdNetwork::advanceVideo() {
    if (videos_.empty()) return;
    Playing& p = videos_.front();
    // The watched flag keeps completion and reward to one time while the card stays open. With a
    // 30-second video begun at 100, a pump at 129.9 returns here and one at 130 goes on.
    if (p.watched || now_ - p.startedAt < settings_.videoLength) return;
    p.watched = true;
    const AdSlot& slot = p.ad->slot();
    const RewardBundle reward{slot.rewardName, slot.rewardAmount};
    p.ad->tell(*this, [](RewardAdInteractionListener& l) { l.OnVideoComplete(); });
    p.ad->tell(*this, [reward](RewardAdInteractionListener& l) { l.OnRewardArrived(true, reward); });
    p.ad->askPlayAgain(*this, 1);
    // Has to come last: endFront() pops the entry, after which p and slot are no longer valid.
    // Without the setting the card stays until closeVideo().
    if (settings_.closeWhenWatched) endFront();
}

void LocalAdNetwork::skipVideo() {
    auto v = videoOnScreen();
    if (!v || !v->canSkip) return;
    videos_.front().ad->tell(*this, [](RewardAdInteractionListener& l) { l.OnSkippedVideo(); });
    endFront();
}

// Closing before the end, where skipping is allowed, forgoes the reward as a skip does.
void LocalAdNetwork::closeVideo() {
    auto v = videoOnScreen();
    if (!v || !(v->canClose || v->canSkip)) return;
    endFront();
}

// A disposed video leaves the screen without a word: its listeners hear nothing more.
void LocalAdNetwork::withdraw(const LocalRewardVideoAd& ad) {
    for (auto p = videos_.begin(); p != videos_.end(); ++p)
        if (p->ad.get() == &ad) {
            // Noted before the erase, which invalidates p. Taking out a queued video must not
            // restart the clock of the one playing.
            const bool front = p == videos_.begin();
            videos_.erase(p);
            if (front) beginFront();
            return;
        }
}

std::optional<VideoOnScreen> LocalAdNetwork::videoOnScreen() const {
    if (videos_.empty()) return std::nullopt;
    const Playing& p = videos_.front();
    const double played = now_ - p.startedAt;
    VideoOnScreen v;
    // With a 30-second video, skipping allowed after 5 and 12 seconds played, this gives 18
    // seconds left, canSkip true and canClose false; once watched, 0 left and the two flags swap.
    v.secondsLeft = p.watched ? 0 : settings_.videoLength - played;
    v.canClose = p.watched;
    v.canSkip = !p.watched && played >= settings_.skipAfter;
    v.tip = p.ad->tip();
    v.reward = p.ad->reward();
    return v;
}

// ---- banners -----------------------------------------------------------------------------------------------

// The accepted size is in density-independent units: 160 of them make an inch.
void LocalAdNetwork::showBanner(std::shared_ptr<LocalExpressBannerAd> banner, float x, float y) {
    if (worker_->onWorker()) {
        mainThread_.post([self = weak_from_this(), banner, x, y] {
            if (auto n = self.lock()) n->showBanner(banner, x, y);
        });
        return;
    }
    // At 320 dpi the scale is 2, so a slot of 300 by 50 units covers 600 by 100 pixels; x and y
    // are pixels already and are not scaled.
    const float scale = settings_.dpi / 160;
    banner_ = std::move(banner);
    // The slide interval is copied here, so a later SetSlideIntervalTime() takes effect only when
    // the banner is shown again.
    bannerAt_ = {x, y, banner_->slot().expressWidth * scale, banner_->slot().expressHeight * scale,
                 banner_->slideInterval()};
    banner_->tellShown(*this);
}

void LocalAdNetwork::withdraw(const LocalExpressBannerAd& banner) {
    // Disposing a banner that a newer one has replaced leaves the newer one on screen.
    if (banner_.get() == &banner) banner_.reset();
}

std::optional<BannerOnScreen> LocalAdNetwork::bannerOnScreen() const {
    if (!banner_) return std::nullopt;
    return bannerAt_;
}

}  // namespace nf::ad
