/*
 * Copies the network's state onto the scene's objects, switching them on or off only where that
 * changes something. Card and banner are handled apart, so either can show without the other.
 */
#include "platform/VideoCard.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace nf::ad {

namespace {
void setShown(ObjectHandle object, bool shown) {
    if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->setActive(shown);
}
}  // namespace

void VideoCard::show(const std::optional<VideoOnScreen>& video, const std::optional<BannerOnScreen>& bannerShown) {
    setShown(card, video.has_value());
    if (video) {
        setShown(skipButton, video->canSkip);
        setShown(closeButton, video->canClose);
        for (std::size_t i = 0; i < promises.size(); ++i) setShown(promises[i], video->reward == VideoReward(i));
        setShown(counting, !video->canClose);
        // A video that gives nothing shows neither this nor the countdown once it can be closed.
        setShown(watched, video->canClose && video->reward != VideoReward::Nothing);
        // Rounded up: 3.2 seconds left reads 4.
        if (UiLabel* left = secondsLeft.get()) left->setNumber((long long)std::ceil(video->secondsLeft));
        if (UiLabel* line = tip.get(); line && !tips.empty() && tipShown_ != video->tip) {
            tipShown_ = video->tip;
            // The tip number wraps around the list: 7 with 3 tips gives index 1.
            line->setText(tips[std::size_t(video->tip) % tips.size()]);
        }
    }
    setShown(banner, bannerShown.has_value());
    if (UiRect* strip = bannerRect.get(); strip && bannerShown) {
        strip->sizeDelta = {bannerShown->width, bannerShown->height};
        // The network's y grows downwards, the interface's upwards.
        strip->setAnchoredPosition({bannerShown->x, -bannerShown->y});
    }
}

}  // namespace nf::ad
