/*
 * Turns an integer sent with "ADS" into a load call on the glue, once start has registered this
 * listener.
 */
#include "ads/AdsManager.h"

#include "core/EventManager.h"
#include "engine/Log.h"

void AdsManager::awake() { EventManager::Init(); }

void AdsManager::start() { EventManager::RegisterEvent("ADS", this); }

void AdsManager::OnEvent(const std::string&, const EventData& data) {
    // Off by default; events are then dropped before their payload is checked, without a warning.
    if (!openAllAds) return;
    const std::int32_t* kind = eventInt(data);
    if (!kind) {
        nf::Log::warn(data.empty() ? "\"ADS\" without a payload; dropped" : "\"ADS\" payload is not an integer; dropped");
        return;
    }
    ExampleAds* glue = ads.get();
    if (!glue) return;
    if (*kind == 1) glue->LoadRewardAd();
    if (*kind == 0) glue->LoadExpressBannerAd();
}
