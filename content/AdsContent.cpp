#include "content/AdsContent.h"

#include "ads/AdManager.h"
#include "ads/AdsManager.h"
#include "ads/ExampleAds.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "platform/AdNetworkHost.h"
#include "platform/VideoCard.h"

namespace {

// The glue's status texts, for developers only: a line at the very bottom, over everything but the video card.
nf::UiLabel& informationOverlay(nf::World& world) {
    nf::GameObject& o = world.create("information");
    auto& r = o.addComponent<nf::UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0};
    r.sizeDelta = {1040, 48};
    r.setAnchoredPosition({0, 30});
    r.sortingOrder = nf::ad::VideoCard::sortingOrder - 1;
    auto& label = o.addComponent<nf::UiLabel>();
    label.setSize(30);
    label.color = nf::Color::bytes(174, 184, 224);
    return label;
}

}  // namespace

void buildAds(nf::World& world) {
    world.create("AdNetwork").addComponent<nf::ad::AdNetworkHost>();

    nf::GameObject& service = world.create("AdManager");
    service.setActive(false);  // configured before its creation hook claims the instance
    service.addComponent<ZuvedeviRarav::AdManager>().rewardedVideoAdType = AdType::Admob;
    service.setActive(true);

    auto& glue = world.create("ExampleAds").addComponent<ExampleAds>();
    if (nf::Log::developmentBuild()) glue.information = &informationOverlay(world);

    // Every fifth draw after the sixth brings a rewarded video, which grants nothing.
    auto& trigger = world.create("AdsManager").addComponent<AdsManager>();
    trigger.openAllAds = true;
    trigger.ads = &glue;
}
