// The local ad network's pictures: a rewarded video as a full-screen card (a tip about play, the time left,
// Skip and Close buttons) and a banner strip, drawn by the game's own interface over everything else.
// While the card shows, it takes every press, so nothing reaches the game beneath it.
#pragma once
#include <optional>

#include "engine/ObjectHandle.h"
#include "platform/LocalAdNetwork.h"

namespace nf {
class GameObject;
class UiLabel;
class UiRect;
}  // namespace nf

namespace nf::ad {

class VideoCard {
public:
    // Above every screen of the game.
    static constexpr int sortingOrder = 1000;

    // Builds the card and the banner, hidden, under root; their buttons act on the network.
    void build(GameObject& root, std::weak_ptr<LocalAdNetwork> network);
    // Shows what the network has on screen this frame.
    void show(const std::optional<VideoOnScreen>& video, const std::optional<BannerOnScreen>& banner);

private:
    ObjectHandle card_;
    ObjectHandle skip_;
    ObjectHandle close_;
    ObjectHandle counting_;
    ObjectHandle watched_;
    Ref<UiLabel> secondsLeft_;
    Ref<UiLabel> tip_;
    ObjectHandle banner_;
    Ref<UiRect> bannerRect_;
    int tipShown_ = -1;
};

}  // namespace nf::ad
