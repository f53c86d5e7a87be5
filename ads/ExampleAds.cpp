#include "ads/ExampleAds.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiLabel.h"
#include "platform/AdNetworkHost.h"
#include "platform/ScreenDensity.h"

using namespace nf::ad;

namespace {

const char* mainThreadWord(bool main) { return main ? "true" : "false"; }

// Lines formatted in storage of their own, cut to fit: the callbacks of a video that ends arrive in the middle
// of play, where nothing may allocate.
template <std::size_t N, class... Args>
std::string_view formatInto(char (&line)[N], const char* format, Args... args) {
    const int n = std::snprintf(line, N, format, args...);
    return {line, std::size_t(std::clamp(n, 0, int(N) - 1))};
}

void logOn(std::string_view what, bool main) {
    char line[256];
    nf::Log::info(formatInto(line, "%.*s (on main thread %s)", int(what.size()), what.data(), mainThreadWord(main)));
}

// The overlay's font has no Chinese glyphs: the one such status text is shown by its meaning.
std::string legible(const std::string& text) {
    // Only the label gets this replacement; informationText_ keeps the original text.
    if (text == "请先加载广告") return "load an ad first";
    return text;
}

// Null when there is no network, so callers test it on each use.
AdSdk* sdk() { return AdNetworkHost::network(); }

}  // namespace

BannerSize bannerSizeFor(float screenWidthPixels, float dpi) {
    if (dpi <= 0) {
        nf::Log::warn("the screen reports " + std::to_string(dpi) + " dpi; 160 assumed for the banner");
        // At 160 dpi one pixel counts as one unit, so the banner's width equals the screen's pixel
        // width. The test also keeps a zero out of the division below.
        dpi = 160;
    }
    BannerSize size;
    // Pixels become units of 1/160 inch, and the height keeps a 250 to 150 shape, both cut to
    // whole numbers: 1080 pixels at 480 dpi give a width of 360 and a height of 216.
    size.width = int(screenWidthPixels / dpi * 160);
    size.height = int(float(size.width) / 250 * 150);
    return size;
}

// ---- listeners, owned here and held weakly by the SDK ---------------------------------------------------

class ExampleAds::SdkStart final : public SdkInitListener {
public:
    explicit SdkStart(ExampleAds& owner) : owner_(owner) {}
    void OnSdkInit(bool success, const std::string& message) override { owner_.SdkInitCallback(success, message); }

private:
    ExampleAds& owner_;
};

// One rewarded video from its load to its closing. What it does to the game (holding game time, telling the
// watcher) happens on the main thread; its log lines are written where the network called.
class ExampleAds::RewardSession final : public RewardVideoAdListener,
                                        public RewardAdInteractionListener,
                                        public RewardPlayAgainController,
                                        public std::enable_shared_from_this<RewardSession> {
public:
    // The usual path runs from left to right; an error or a failed show goes straight to Over
    // through end().
    enum class Stage { Loading, Loaded, Showing, Over };

    RewardSession(ExampleAds& owner, RewardedVideoWatcher watcher, VideoReward reward)
        : owner_(owner), watcher_(std::move(watcher)), reward_(reward) {}
    Stage stage() const { return stage_; }
    VideoReward reward() const { return reward_; }

    void OnError(int code, const std::string& message) override {
        const bool main = onMainThread();
        nf::Log::error("OnRewardError: " + std::to_string(code) + " " + message + " (on main thread " +
                       mainThreadWord(main) + ")");
        // The label belongs to the main thread, so the text is skipped elsewhere; the session ends
        // on either thread.
        if (main) owner_.setInformation("OnRewardError: " + message);
        end(RewardedVideoOutcome::Failed, message);
    }
    void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) override {
        const bool main = onMainThread();
        logOn("OnRewardVideoAdLoad", main);
        if (main) owner_.setInformation("OnRewardVideoAdLoad");
        // The ad and the stage must both be set before ShowRewardAd: it looks for a session in
        // Loaded, and without one it would show the ad with no listener attached by this load.
        owner_.rewardAd = std::move(ad);
        stage_ = Stage::Loaded;
        owner_.ShowRewardAd();
    }

    void OnAdShow() override {
        logOn("OnAdShow", onMainThread());
        onMain([](RewardSession& s) {
            if (s.stage_ == Stage::Over) return;
            s.stage_ = Stage::Showing;
            s.owner_.holdGameTimeWhileShowing();
        });
    }
    void OnAdVideoBarClick() override { logOn("OnAdVideoBarClick", onMainThread()); }
    void OnAdClose() override {
        logOn("OnAdClose", onMainThread());
        end(RewardedVideoOutcome::Closed, "closed");
    }
    void OnVideoComplete() override {
        logOn("OnVideoComplete", onMainThread());
        onMain([](RewardSession& s) {
            if (s.watcher_ && s.stage_ != Stage::Over) s.watcher_(RewardedVideoOutcome::Completed, "completed");
        });
    }
    void OnVideoError() override {
        logOn("OnVideoError", onMainThread());
        end(RewardedVideoOutcome::Failed, "the video failed");
    }
    void OnRewardArrived(bool verified, const RewardBundle& reward) override {
        char what[160];
        logOn(formatInto(what, "OnRewardArrived: verified %s, %d %s", mainThreadWord(verified), reward.rewardAmount,
                         reward.rewardName.c_str()),
              onMainThread());
    }
    void OnSkippedVideo() override { logOn("OnSkippedVideo", onMainThread()); }

    void GetPlayAgainCondition(int nextPlayAgainCount, std::function<void(PlayAgainAnswer)> answer) override {
        // The count is kept in the run's AdSession and also goes into the offer's text: a count of
        // 2 answers with "2个".
        MNextPlayAgainCount() = nextPlayAgainCount;
        answer({true, "金币", std::to_string(nextPlayAgainCount) + "个"});
    }

    // The show found no ad: the video never comes.
    void showFailed() { end(RewardedVideoOutcome::Failed, "no ad loaded to show"); }
    bool waitingToShow() const { return stage_ == Stage::Loaded; }
    void shows(const RewardVideoAd& ad) { ad_ = &ad; }
    bool showing(const RewardVideoAd& ad) const { return ad_ == &ad && stage_ != Stage::Over; }
    // Disposed of, the ad leaves the screen and its network says nothing more: no ending comes for the watcher
    // (its asker's own time limit covers that), but the game's time runs again.
    void withdrawn() {
        stage_ = Stage::Over;
        auto self = shared_from_this();
        owner_.finished(*this);
        owner_.holdGameTimeWhileShowing();
    }

private:
    // The session may be gone by the time the main thread gets to it: then nothing is left to do.
    template <class Act>
    void onMain(Act act) {
        owner_.onMain([self = weak_from_this(), act] {
            if (auto s = self.lock()) act(*s);
        });
    }
    void end(RewardedVideoOutcome outcome, const std::string& detail) {
        onMain([outcome, detail](RewardSession& s) { s.endHere(outcome, detail); });
    }
    void endHere(RewardedVideoOutcome outcome, const std::string& detail) {
        if (stage_ == Stage::Over) return;
        stage_ = Stage::Over;
        auto self = shared_from_this();  // the owner lets go of this session below
        if (watcher_) watcher_(outcome, detail);
        owner_.finished(*this);
        owner_.holdGameTimeWhileShowing();
    }

    ExampleAds& owner_;
    RewardedVideoWatcher watcher_;
    VideoReward reward_;
    const RewardVideoAd* ad_ = nullptr;
    Stage stage_ = Stage::Loading;
};

class ExampleAds::BannerSession final : public ExpressAdListener, public ExpressAdInteractionListener {
public:
    explicit BannerSession(ExampleAds& owner) : owner_(owner) {}

    // There is no watcher to tell: a failed banner load leaves only the log line and the status
    // text.
    void OnError(int code, const std::string& message) override {
        const bool main = onMainThread();
        nf::Log::error("OnExpressBannerAdError: " + std::to_string(code) + " " + message + " (on main thread " +
                       mainThreadWord(main) + ")");
        if (main) owner_.setInformation("OnExpressBannerAdError: " + message);
    }
    void OnExpressAdLoad(std::shared_ptr<ExpressBannerAd> ad) override {
        const bool main = onMainThread();
        logOn("OnExpressBannerAdLoad", main);
        if (main) owner_.setInformation("OnExpressBannerAdLoad");
        // Stored first, because ShowExpressBannerAd takes the ad from the owner.
        owner_.mExpressBannerAd = std::move(ad);
        owner_.ShowExpressBannerAd();
    }
    void OnAdShow() override { logOn("express banner shown", onMainThread()); }
    void OnAdClicked() override { logOn("express banner clicked", onMainThread()); }
    // The owner still holds the ad after this, until the next load, DisposeAds or onDestroy
    // disposes of it.
    void OnAdClose() override { logOn("express banner closed", onMainThread()); }

private:
    ExampleAds& owner_;
};

// ---- lifecycle ---------------------------------------------------------------------------------------------

ExampleAds::ExampleAds(const ExampleAds& o)
    : Behaviour(o),
      appId(o.appId),
      appName(o.appName),
      rewardPlacementId(o.rewardPlacementId),
      bannerPlacementId(o.bannerPlacementId),
      customLocalConfig(o.customLocalConfig),
      information(o.information) {}

void ExampleAds::awake() {
    MainThreadId = std::this_thread::get_id();
    // The counts' session state is made here, not when the first video ends in the middle of play.
    MNextPlayAgainCount();
}

// Starting again on a later load of the scene is harmless: the SDK answers each start on its own.
void ExampleAds::start() {
    AdSdk* ads = sdk();
    if (!ads) {
        nf::Log::error("no advertising network: no ads this session");
        return;
    }
    SdkConfig config = SdkConfigBuilder()
                           .AppId(appId)
                           .AppName(appName)
                           .UseMediation(useMediation)
                           .Debug(true)
                           .SetMediationConfig(GetMediationConfig())
                           .SetPrivacyConfig(GetPrivacyConfiguration())
                           .Build();
    ads->Init(config);
    // Kept in a member because the SDK's hold is weak: a temporary would be gone before the answer
    // came.
    sdkStart_ = std::make_shared<SdkStart>(*this);
    ads->Start(sdkStart_);
}

void ExampleAds::update() { mainThread_.drain(); }

// Letting go of the listeners is what silences every callback still on its way. A banner would stay on screen
// with no one left to take it down, so it goes with the scene; a video plays on to its end, but no longer holds
// the game's time, as no one is left to hear it close.
void ExampleAds::onDestroy() {
    if (mExpressBannerAd) mExpressBannerAd->Dispose();
    sdkStart_.reset();
    rewardSessions_.clear();
    bannerSession_.reset();
    const nf::World* world = nf::World::currentOrNull();
    if (world && !world->quitting()) holdGameTimeWhileShowing();
}

void ExampleAds::onMain(InlineCallback call) {
    if (onMainThread())
        call();
    else
        mainThread_.post(std::move(call));
}

void ExampleAds::holdGameTimeWhileShowing() { nf::Time::hold(nf::TimeHold::Ad, RewardAdShowing()); }

// Only logs. The load methods test that a network exists, not that it has reported ready.
void ExampleAds::SdkInitCallback(bool success, const std::string& message) {
    nf::Log::info("sdk init: success " + std::string(mainThreadWord(success)) + ", " + message);
    AdSdk* ads = sdk();
    nf::Log::info("sdk ready: " + std::string(mainThreadWord(ads && ads->IsSdkReady())));
}

MediationConfig ExampleAds::GetMediationConfig() const {
    // The user details are fixed text, the same for each player; only customLocalConfig comes from
    // the component's settings.
    MediationConfig m;
    m.customLocalConfig = customLocalConfig;
    m.userInfo.age = 18;
    m.userInfo.gender = "male";
    m.userInfo.channel = "mediation-talven";
    m.userInfo.subChannel = "mediation-sub-talven";
    m.userInfo.userId = "mediation-userId-talven";
    m.userInfo.userValueGroup = "mediation-user-value-talven";
    m.userInfo.customInfos = {{"customKey", "customValue"}};
    return m;
}

PrivacyConfig ExampleAds::GetPrivacyConfiguration() {
    PrivacyConfig p;
    // Phone state, location and OAID use are switched off. The coordinates are constants, not read
    // from the phone.
    p.canUsePhoneState = false;
    p.canUseLocation = false;
    p.latitude = 39.4;
    p.longitude = 115.7;
    p.canUseOaid = false;
    p.limitPersonalAds = false;
    p.programmaticRecommend = false;
    p.forbiddenCaid = false;
    return p;
}

void ExampleAds::setInformation(const std::string& text) {
    // Stored even when no label is set, so the state dump can still report it. Callers check
    // onMainThread() first, because setText touches the interface.
    informationText_ = text;
    // The overlay is built in development builds only.
    if (nf::UiLabel* label = information.get()) label->setText(legible(text));
}

// ---- rewarded video ----------------------------------------------------------------------------------------

void ExampleAds::LoadRewardAd(RewardedVideoWatcher watcher, VideoReward reward) {
    rewardAd.reset();
    AdSdk* ads = sdk();
    if (!ads) {
        if (watcher) watcher(RewardedVideoOutcome::Failed, "no advertising network");
        return;
    }
    MediationSlot mediation;
    mediation.scenarioId = "reward-m-scenarioId";
    mediation.bidNotify = true;
    mediation.useSurfaceView = false;
    AdSlot slot = AdSlotBuilder()
                      .SetCodeId(rewardPlacementId)
                      .SetUserID("viruzo")
                      .SetOrientation(Orientation::Vertical)
                      .SetRewardName("钻石")
                      .SetRewardAmount(10)
                      .SetMediaExtra("media_extra")
                      .SetMediationAdSlot(mediation)
                      .Build();
    auto session = std::make_shared<RewardSession>(*this, std::move(watcher), reward);
    rewardSessions_.push_back(session);
    if (!adNative_) adNative_ = ads->CreateAdNative();
    adNative_->LoadRewardVideoAd(slot, session, true);
}

void ExampleAds::ShowRewardAd() {
    // The session waiting for this ad, the latest one loaded.
    std::shared_ptr<RewardSession> session;
    for (auto s = rewardSessions_.rbegin(); s != rewardSessions_.rend(); ++s)
        if ((*s)->waitingToShow()) {
            session = *s;
            break;
        }
    if (!rewardAd) {
        nf::Log::error("show rewarded video: none loaded");
        if (onMainThread()) setInformation("请先加载广告");
        if (session) session->showFailed();
        return;
    }
    if (session) {
        rewardAd->SetRewardAdInteractionListener(session, true);
        rewardAd->SetAgainRewardAdInteractionListener(session, true);
        rewardAd->SetRewardPlayAgainController(session, true);
        session->shows(*rewardAd);
        LocalAdNetwork::promise(*rewardAd, session->reward());
    }
    rewardAd->ShowRewardVideoAd();
}

void ExampleAds::finished(const RewardSession& session) {
    // Matched by address. The list may hold the last lasting pointer to the session, which is why
    // end() keeps one of its own during this call.
    std::erase_if(rewardSessions_, [&](const auto& s) { return s.get() == &session; });
}

bool ExampleAds::RewardAdLoading() const {
    // Several loads can overlap, so one session in this stage is enough.
    return std::any_of(rewardSessions_.begin(), rewardSessions_.end(),
                       [](const auto& s) { return s->stage() == RewardSession::Stage::Loading; });
}

bool ExampleAds::RewardAdWaiting() const {
    return std::any_of(rewardSessions_.begin(), rewardSessions_.end(),
                       [](const auto& s) { return s->stage() == RewardSession::Stage::Loaded; });
}

bool ExampleAds::RewardAdShowing() const {
    return std::any_of(rewardSessions_.begin(), rewardSessions_.end(),
                       [](const auto& s) { return s->stage() == RewardSession::Stage::Showing; });
}

// ---- express banner ----------------------------------------------------------------------------------------

void ExampleAds::LoadExpressBannerAd() {
    // The old banner is taken down first, even if no network is found below, so that two never
    // overlap.
    if (mExpressBannerAd) {
        mExpressBannerAd->Dispose();
        mExpressBannerAd.reset();
    }
    AdSdk* ads = sdk();
    if (!ads) return;
    const float dpi = nf::screenDpi();
    const BannerSize size = bannerSizeFor(nf::Screen::width, dpi);
    nf::Log::info("banner size " + std::to_string(size.width) + " x " + std::to_string(size.height) + " at " +
                  std::to_string(dpi) + " dpi");
    MediationSlot mediation;
    mediation.bidNotify = true;
    mediation.scenarioId = "talven-SetScenarioId";
    mediation.wxAppId = "talven-wxAppId";
    mediation.allowShowCloseBtn = true;
    mediation.muted = true;
    mediation.volume = 0.7f;
    AdSlot slot = AdSlotBuilder()
                      .SetCodeId(bannerPlacementId)
                      .SetSlideIntervalTime(30)
                      .SetExpressViewAcceptedSize(float(size.width), float(size.height))
                      .SetMediationAdSlot(mediation)
                      .Build();
    // Replacing the session frees the previous one, so late callbacks of an earlier banner load
    // are dropped and the newest load wins.
    bannerSession_ = std::make_shared<BannerSession>(*this);
    if (!adNative_) adNative_ = ads->CreateAdNative();
    adNative_->LoadExpressBannerAd(slot, bannerSession_, true);
}

void ExampleAds::ShowExpressBannerAd() {
    if (!mExpressBannerAd) {
        nf::Log::error("show express banner: none loaded");
        if (onMainThread()) setInformation("请先加载广告");
        return;
    }
    mExpressBannerAd->SetSlideIntervalTime(30000);
    // Set before the show, so that the session hears OnAdShow.
    mExpressBannerAd->SetExpressInteractionListener(bannerSession_, true);
    mExpressBannerAd->ShowExpressAd(0, 500);
}

// The formats this game has are the rewarded video and the express banner, in that order.
void ExampleAds::DisposeAds() {
    if (rewardAd) {
        for (const auto& session : std::vector(rewardSessions_))
            if (session->showing(*rewardAd)) session->withdrawn();
        rewardAd->Dispose();
        rewardAd.reset();
    }
    if (mExpressBannerAd) {
        mExpressBannerAd->Dispose();
        mExpressBannerAd.reset();
    }
}
