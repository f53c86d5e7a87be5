// The ad service the screens call: the schedule of interstitials (kept, never acted on), the rewarded-video
// settings and the reward rule that ends a rewarded video asked for by the revive offer or for coins.
//
// - Every request made with a client ends exactly once through the reward rule: when its video closes, when
//   it fails to load or show, or when it has neither been watched to its end nor failed within the watchdog's
//   seconds of real time (which pausing the game does not stop). A video watched to its end waits for its close
//   however long that takes. A later ending of the same request, or of one replaced by a newer request, is
//   dropped.
// - Videos are watched from Admob only: a request while rewardedVideoAdType names another network ends at once,
//   and the rule grants it (a revive continues, coins are paid).
// - A request remembers which client asked and whether for a revive: an ending that finds the client gone (the
//   scene reloaded) or the game no longer in the state it asked from is logged and dropped.
// - It does not listen to the game's state changes, and has no ShowTalvenVideoAd, ShowTalvenRewardedVideo,
//   RequestAdmobBanner, HandleInterstitialClosed or HandleRewardBasedVideoClosed: nothing calls them and each
//   would do nothing, as the schedule is never acted on. A video's ending reaches the reward rule through the
//   glue's watcher instead.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdType.h"
#include "ads/ExampleAds.h"
#include "ads/RewardedVideoClient.h"
#include "ads/ShowAdConfig.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

namespace ZuvedeviRarav {

class AdManager : public nf::Behaviour<AdManager> {
public:
    static inline nf::Ref<AdManager> Instance;
    static constexpr float watchdogSeconds = 30;

    AdType rewardedVideoAdType = AdType::TalvenAd;
    float showRewardedVideoAdDelay = 1;
    int minRewardedCoins = 50;
    int maxRewardedCoins = 100;
    float rewardDelay = 0.5f;
    std::vector<ShowAdConfig> listShowInterstitialAdConfig;
    std::vector<int> listShowAdCount;
    bool isAdmobRewardedVideoFinished = false;

    // Always false: no video is kept ready in advance.
    bool IsRewardedVideoAdReady() const { return false; }
    // A wait of showRewardedVideoAdDelay seconds of real time, for an Admob video; nothing else follows.
    void ShowRewardedVideoAd();
    // For Admob, the same wait, then a rewarded video whose ending the reward rule turns into the client's
    // reward; for another network, the rule at once.
    void ShowRewardedVideoAd(RewardedVideoClient& client);
    void ShowAdmobRewardBasedVideoAd(float delay);
    void ShowAdmobInterstitialAd(float delay);

    // A video's coin reward: whole fives from minRewardedCoins up to, not including, maxRewardedCoins.
    int DrawRewardedCoins() const;

    // The request in flight, if any: for the dump and tests.
    bool RewardedVideoRequested() const { return request_.has_value(); }

    void awake() override;
    void start() override;

private:
    struct Request {
        std::uint64_t id = 0;
        RewardedVideoClient* client = nullptr;
        nf::ObjectHandle clientObject;
        bool forRevive = false;
        nf::RoutineHandle watchdog;
    };

    nf::Routine WaitRealSeconds(float seconds);
    nf::Routine RequestVideo(std::uint64_t id, float delay);
    nf::Routine Watchdog(std::uint64_t id);
    void Heard(std::uint64_t id, RewardedVideoOutcome outcome, const std::string& detail);
    void EndRequest(std::uint64_t id, const std::string& why);
    void HandleOnRewardedVideoClosed(RewardedVideoClient& client);
    void GiveCoinReward(RewardedVideoClient& client);

    std::optional<Request> request_;
    std::uint64_t requests_ = 0;
};

}  // namespace ZuvedeviRarav
