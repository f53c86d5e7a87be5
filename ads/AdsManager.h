// The ad trigger of the game scene: listens for "ADS" on the event bus and asks the ad glue for a rewarded
// video (1) or a banner (0). A payload that is not a 32-bit integer is warned about and dropped.
#pragma once
#include "ads/ExampleAds.h"
#include "core/IEventListener.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"

class AdsManager : public nf::Behaviour<AdsManager>, public IEventListener {
public:
    bool openAllAds = false;
    nf::Ref<ExampleAds> ads;

    void OnEvent(const std::string& eventName, const EventData& data) override;
    void awake() override;
    void start() override;
};
