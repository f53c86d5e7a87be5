// The advertising network SDK as the game's ad glue sees it: configuration, start-up, loading and showing of
// rewarded videos and express banners, and their listeners.
//
// - Every call is made on the main thread.
// - Listeners are held weakly: a callback whose listener is gone by the time it is delivered is dropped, so a
//   component that owns its listeners stops hearing from the network the moment it releases them.
// - A load or start answers later, never inside the call. A listener registered with callbacks on the main
//   thread hears on the main thread, during a frame; otherwise on the network's own worker thread, while the
//   main thread waits for it (so game state is never touched by two threads at once).
// - After dispose() an ad makes no further callbacks and a shown one leaves the screen.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace nf::ad {

struct MediationUserInfo {
    int age = 0;
    std::string gender;
    std::string channel;
    std::string subChannel;
    std::string userId;
    std::string userValueGroup;
    std::map<std::string, std::string> customInfos;
};

struct MediationConfig {
    // A network-specific document the SDK may read at start-up.
    std::string customLocalConfig;
    MediationUserInfo userInfo;
};

// Options left unset keep the SDK's own default.
struct PrivacyConfig {
    std::optional<bool> canUsePhoneState;
    std::optional<bool> canUseLocation;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<bool> canUseOaid;
    std::optional<bool> limitPersonalAds;
    std::optional<bool> programmaticRecommend;
    std::optional<bool> forbiddenCaid;
};

struct SdkConfig {
    std::string appId;
    std::string appName;
    bool useMediation = false;
    bool debug = false;
    MediationConfig mediation;
    PrivacyConfig privacy;
};

class SdkConfigBuilder {
public:
    SdkConfigBuilder& AppId(std::string id) { c_.appId = std::move(id); return *this; }
    SdkConfigBuilder& AppName(std::string name) { c_.appName = std::move(name); return *this; }
    SdkConfigBuilder& UseMediation(bool on) { c_.useMediation = on; return *this; }
    SdkConfigBuilder& Debug(bool on) { c_.debug = on; return *this; }
    SdkConfigBuilder& SetMediationConfig(MediationConfig m) { c_.mediation = std::move(m); return *this; }
    SdkConfigBuilder& SetPrivacyConfig(PrivacyConfig p) { c_.privacy = std::move(p); return *this; }
    SdkConfig Build() const { return c_; }

private:
    SdkConfig c_;
};

enum class Orientation { Vertical, Horizontal };

struct MediationSlot {
    std::string scenarioId;
    bool bidNotify = false;
    bool useSurfaceView = false;
    std::string wxAppId;
    bool allowShowCloseBtn = false;
    bool muted = false;
    float volume = 1;
};

struct AdSlot {
    std::string codeId;
    std::string userId;
    Orientation orientation = Orientation::Vertical;
    std::string rewardName;
    int rewardAmount = 0;
    std::string mediaExtra;
    int slideIntervalTime = 0;
    // The express size the slot accepts, in density-independent units.
    float expressWidth = 0;
    float expressHeight = 0;
    MediationSlot mediation;
};

class AdSlotBuilder {
public:
    AdSlotBuilder& SetCodeId(std::string id) { s_.codeId = std::move(id); return *this; }
    AdSlotBuilder& SetUserID(std::string id) { s_.userId = std::move(id); return *this; }
    AdSlotBuilder& SetOrientation(Orientation o) { s_.orientation = o; return *this; }
    AdSlotBuilder& SetRewardName(std::string name) { s_.rewardName = std::move(name); return *this; }
    AdSlotBuilder& SetRewardAmount(int amount) { s_.rewardAmount = amount; return *this; }
    AdSlotBuilder& SetMediaExtra(std::string extra) { s_.mediaExtra = std::move(extra); return *this; }
    AdSlotBuilder& SetSlideIntervalTime(int seconds) { s_.slideIntervalTime = seconds; return *this; }
    AdSlotBuilder& SetExpressViewAcceptedSize(float width, float height) {
        s_.expressWidth = width;
        s_.expressHeight = height;
        return *this;
    }
    AdSlotBuilder& SetMediationAdSlot(MediationSlot m) { s_.mediation = std::move(m); return *this; }
    AdSlot Build() const { return s_; }

private:
    AdSlot s_;
};

// ---- listeners ---------------------------------------------------------------------------------------

class SdkInitListener {
public:
    virtual ~SdkInitListener() = default;
    virtual void OnSdkInit(bool success, const std::string& message) = 0;
};

struct RewardBundle {
    std::string rewardName;
    int rewardAmount = 0;
};

class RewardAdInteractionListener {
public:
    virtual ~RewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardArrived(bool verified, const RewardBundle& reward) = 0;
    virtual void OnSkippedVideo() = 0;
};

// Asked when a video has been watched whether one more view is offered.
struct PlayAgainAnswer {
    bool playAgain = false;
    std::string rewardName;
    std::string rewardAmountText;
};
class RewardPlayAgainController {
public:
    virtual ~RewardPlayAgainController() = default;
    virtual void GetPlayAgainCondition(int nextPlayAgainCount, std::function<void(PlayAgainAnswer)> answer) = 0;
};

class ExpressAdInteractionListener {
public:
    virtual ~ExpressAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdClose() = 0;
};

// ---- ads ---------------------------------------------------------------------------------------------

class RewardVideoAd {
public:
    virtual ~RewardVideoAd() = default;
    virtual void SetRewardAdInteractionListener(std::weak_ptr<RewardAdInteractionListener> listener,
                                                bool callbackOnMainThread) = 0;
    // The same callbacks for a repeat view.
    virtual void SetAgainRewardAdInteractionListener(std::weak_ptr<RewardAdInteractionListener> listener,
                                                     bool callbackOnMainThread) = 0;
    virtual void SetRewardPlayAgainController(std::weak_ptr<RewardPlayAgainController> controller,
                                              bool callbackOnMainThread) = 0;
    virtual void ShowRewardVideoAd() = 0;
    virtual void Dispose() = 0;
};

class ExpressBannerAd {
public:
    virtual ~ExpressBannerAd() = default;
    virtual void SetSlideIntervalTime(int milliseconds) = 0;
    virtual void SetExpressInteractionListener(std::weak_ptr<ExpressAdInteractionListener> listener,
                                               bool callbackOnMainThread) = 0;
    // x and y in screen pixels from the top-left corner.
    virtual void ShowExpressAd(float x, float y) = 0;
    virtual void Dispose() = 0;
};

class RewardVideoAdListener {
public:
    virtual ~RewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
};

class ExpressAdListener {
public:
    virtual ~ExpressAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnExpressAdLoad(std::shared_ptr<ExpressBannerAd> ad) = 0;
};

class AdNative {
public:
    virtual ~AdNative() = default;
    virtual void LoadRewardVideoAd(const AdSlot& slot, std::weak_ptr<RewardVideoAdListener> listener,
                                   bool callbackOnMainThread) = 0;
    virtual void LoadExpressBannerAd(const AdSlot& slot, std::weak_ptr<ExpressAdListener> listener,
                                     bool callbackOnMainThread) = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void Init(const SdkConfig& config) = 0;
    virtual void Start(std::weak_ptr<SdkInitListener> listener) = 0;
    virtual bool IsSdkReady() const = 0;
    virtual std::unique_ptr<AdNative> CreateAdNative() = 0;
};

}  // namespace nf::ad
