/*
 * Carries one rewarded-video request at a time from a client's call to its reward. The request
 * waits in real time, asks the ExampleAds found in the current world for a video and hears back
 * through Heard, while a watchdog runs beside it. Endings go through EndRequest, which checks the
 * id and that the client is still in the state it asked from, then applies the reward rule.
 * isAdmobRewardedVideoFinished carries the verdict between these steps, so it must be right before
 * EndRequest is called.
 */
#include "ads/AdManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "core/SingleInstance.h"

namespace ZuvedeviRarav {

void AdManager::awake() { ClaimInstance(Instance, *this, InstancePolicy::FirstStays); }

// The schedule's counts are copied and left alone: nothing acts on them.
void AdManager::start() {
    for (const ShowAdConfig& config : listShowInterstitialAdConfig) listShowAdCount.push_back(config.GameStateCountForShowAd);
}

nf::Routine AdManager::WaitRealSeconds(float seconds) { co_await nf::realSeconds(seconds); }

void AdManager::ShowRewardedVideoAd() {
    if (rewardedVideoAdType == AdType::Admob) ShowAdmobRewardBasedVideoAd(showRewardedVideoAdDelay);
}

void AdManager::ShowAdmobRewardBasedVideoAd(float delay) { startRoutine(WaitRealSeconds(delay)); }

void AdManager::ShowAdmobInterstitialAd(float delay) { startRoutine(WaitRealSeconds(delay)); }

void AdManager::ShowRewardedVideoAd(RewardedVideoClient& client) {
    // One request at a time: an older one still open ends here, unearned, so that it cannot wait forever.
    if (request_) {
        isAdmobRewardedVideoFinished = false;
        // Ending the old request can call its client back, so it comes before the new client's
        // state is read below. An old revive still pending gets EndGame, an old coin request gets
        // nothing.
        EndRequest(request_->id, "replaced by a newer request");
    }
    Request r;
    r.id = ++requests_;
    r.client = &client;
    r.clientObject = client.RewardedVideoClientObject();
    r.forRevive = client.IsReviving();
    request_ = r;
    isAdmobRewardedVideoFinished = false;
    // Only Admob videos are watched in this game; for any other network the rule grants the request as it is.
    if (rewardedVideoAdType != AdType::Admob) {
        EndRequest(r.id, "no video to watch from that network");
        return;
    }
    // The 30 seconds run from the request, not from the video: the default delay of 1 leaves about
    // 29 for loading and playing.
    request_->watchdog = startRoutine(Watchdog(r.id));
    startRoutine(RequestVideo(r.id, showRewardedVideoAdDelay));
}

nf::Routine AdManager::RequestVideo(std::uint64_t id, float delay) {
    co_await nf::realSeconds(delay);
    // The request may have ended or been replaced during the wait; the id tells, since each
    // request takes the next number.
    if (!request_ || request_->id != id) co_return;
    ExampleAds* ads = nf::World::current().findFirst<ExampleAds>();
    if (!ads) {
        EndRequest(id, "no ad glue in this scene");
        co_return;
    }
    // The callback can outlive this manager, so it holds a Ref and checks it instead of capturing
    // this.
    nf::Ref<AdManager> self = this;
    const nf::ad::VideoReward reward = request_->forRevive ? nf::ad::VideoReward::Continue : nf::ad::VideoReward::Coins;
    ads->LoadRewardAd(
        [self, id](RewardedVideoOutcome outcome, const std::string& detail) {
            if (AdManager* m = self.get()) m->Heard(id, outcome, detail);
        },
        reward);
}

nf::Routine AdManager::Watchdog(std::uint64_t id) {
    co_await nf::realSeconds(watchdogSeconds);
    if (!request_ || request_->id != id) co_return;
    isAdmobRewardedVideoFinished = false;
    EndRequest(id, "no ending within " + std::to_string(int(watchdogSeconds)) + " s");
}

void AdManager::Heard(std::uint64_t id, RewardedVideoOutcome outcome, const std::string& detail) {
    const bool current = request_ && request_->id == id;
    switch (outcome) {
        // Earned: from now on only its close ends the request, however long the player takes to press it.
        case RewardedVideoOutcome::Completed:
            if (current) {
                isAdmobRewardedVideoFinished = true;
                stopRoutine(request_->watchdog);
            }
            break;
        case RewardedVideoOutcome::Failed:
            // A failure after completion takes the earned mark back; one from an older video must
            // not touch the newer request's mark.
            if (current) isAdmobRewardedVideoFinished = false;
            EndRequest(id, detail);
            break;
        case RewardedVideoOutcome::Closed:
            EndRequest(id, detail);
            break;
    }
}

void AdManager::EndRequest(std::uint64_t id, const std::string& why) {
    if (!request_ || request_->id != id) {
        nf::Log::info("rewarded video request " + std::to_string(id) + " already ended; " + why + " dropped");
        return;
    }
    // Copied and cleared before the client is called: a request made from inside its callback is
    // then a fresh one, and a second ending with this id finds nothing to pay.
    const Request r = *request_;
    request_.reset();
    stopRoutine(r.watchdog);
    nf::Log::info("rewarded video request " + std::to_string(id) + " ends: " + why);
    const bool clientLives = r.clientObject.get() != nullptr;
    // The handle is tested first because r.client is a plain pointer that dangles once its object
    // is gone.
    if (!clientLives || r.client->IsReviving() != r.forRevive) {
        nf::Log::info(std::string("rewarded video request ") + std::to_string(id) + " was for " +
                      (r.forRevive ? "a revive" : "coins") + " in a game that has moved on; dropped");
        isAdmobRewardedVideoFinished = false;
        return;
    }
    HandleOnRewardedVideoClosed(*r.client);
}

void AdManager::HandleOnRewardedVideoClosed(RewardedVideoClient& client) {
    const bool reviving = client.IsReviving();
    if (rewardedVideoAdType != AdType::Admob) {
        if (reviving)
            client.ContinueGame();
        else
            GiveCoinReward(client);
        return;
    }
    if (isAdmobRewardedVideoFinished) {
        if (reviving)
            client.ContinueGame();
        else
            GiveCoinReward(client);
    } else if (reviving) {
        client.EndGame();
    }
    isAdmobRewardedVideoFinished = false;
}

// Integer division drops the remainder: a draw of 87 gives 17 * 5 = 85. A minimum that is no
// multiple of five can round below itself, 52 to 50.
int AdManager::DrawRewardedCoins() const { return nf::random().range(minRewardedCoins, maxRewardedCoins) / 5 * 5; }

void AdManager::GiveCoinReward(RewardedVideoClient& client) { client.RewardCoins(rewardDelay, DrawRewardedCoins()); }

}  // namespace ZuvedeviRarav
