/*
 * Builds a JSON snapshot of the ads from the network, the scene's ExampleAds and the AdManager
 * instance, changing none of them. Each may be absent, and its entries then read false, 0, "none"
 * or empty.
 */
#include "ads/AdsDump.h"

#include "ads/AdManager.h"
#include "ads/ExampleAds.h"
#include "engine/World.h"
#include "platform/AdNetworkHost.h"

nlohmann::json describeAds() {
    nlohmann::json j;
    const nf::ad::LocalAdNetwork* network = nf::ad::AdNetworkHost::network();
    j["sdkStarted"] = network && network->IsSdkReady();
    j["loads"] = network ? network->loads() : 0;
    const ExampleAds* glue = nf::World::current().findFirst<ExampleAds>();
    // Several videos can be at different stages, so the furthest one wins: one showing while
    // another loads reads "showing".
    j["rewardAd"] = !glue                     ? "none"
                    : glue->RewardAdShowing() ? "showing"
                    : glue->RewardAdWaiting() ? "loaded"
                    : glue->RewardAdLoading() ? "loading"
                                              : "none";
    j["banner"] = network && network->bannerOnScreen() ? "shown" : "none";
    j["information"] = glue ? glue->InformationText() : "";
    const auto* service = ZuvedeviRarav::AdManager::Instance.get();
    j["isAdmobRewardedVideoFinished"] = service && service->isAdmobRewardedVideoFinished;
    return j;
}
