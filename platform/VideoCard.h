// The local ad network's pictures on the game's own interface: a rewarded video as a full-screen card (what
// watching it gives, a tip about play, the time left, Skip and Close buttons) and a banner strip. The scene
// builds the objects; this shows on them what the network has on screen. While the card shows it takes every
// press, so nothing reaches the game beneath it.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/ObjectHandle.h"
#include "platform/LocalAdNetwork.h"

namespace nf {
class UiLabel;
class UiRect;
}  // namespace nf

namespace nf::ad {

struct VideoCard {
    // Above every screen of the game.
    static constexpr int sortingOrder = 1000;

    ObjectHandle card;
    ObjectHandle skipButton;
    ObjectHandle closeButton;
    // What watching gives, one line for each VideoReward, in its order; one shows at a time. Each is made once,
    // so that a card coming and going lays out no words.
    std::array<ObjectHandle, 3> promises;
    ObjectHandle counting;  // the time left, while the video plays
    ObjectHandle watched;   // in its place once a video that gives something has been watched
    Ref<UiLabel> secondsLeft;
    Ref<UiLabel> tip;
    std::vector<std::string> tips;
    ObjectHandle banner;  // placed from the top-left corner, in screen pixels
    Ref<UiRect> bannerRect;

    void show(const std::optional<VideoOnScreen>& video, const std::optional<BannerOnScreen>& bannerShown);

private:
    int tipShown_ = -1;
};

}  // namespace nf::ad
