#include "platform/VideoCard.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace nf::ad {

namespace {

constexpr Color night = Color::bytes(10, 12, 26);
constexpr Color ink = Color::bytes(27, 27, 47);
constexpr Color gold = Color::bytes(255, 210, 63);
constexpr Color quiet = Color::bytes(174, 184, 224);
constexpr Color go = Color::bytes(120, 226, 140);
constexpr Color calm = Color::bytes(150, 162, 205);

// What the stand-in video "plays": something worth knowing about the game.
constexpr const char* tips[] = {
    "Merge two equal weapons on the board to fire a stronger one",
    "A ball at 1 explodes and may drop a pick-up: catch it with the cannon",
    "Keep missiles, bombs and lasers for a crowded screen",
    "Every weapon on the board adds a volley of three to each shot",
    "Coins buy faster shooting and stronger bullets on the upgrade screen",
};

GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = World::current().create(name, &parent);
    auto& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.setAnchoredPosition(position);
    return o;
}

UiLabel& label(GameObject& o, const std::string& text, float size, Color colour) {
    auto& l = o.addComponent<UiLabel>();
    l.setText(text);
    l.setSize(size);
    l.setFace(FontFace::Bold);
    l.color = colour;
    return l;
}

GameObject& button(GameObject& parent, const std::string& name, Vec2 position, Vec2 size, Color colour,
                   const std::string& word, std::function<void()> onClick) {
    GameObject& o = element(parent, name, {0.5f, 0}, position, size);
    auto& face = o.addComponent<UiImage>();
    face.setArt("sprites/ui_button.svg");
    face.color = colour;
    o.addComponent<UiButton>().onClick = std::move(onClick);
    label(element(o, name + " label", {0.5f, 0.5f}, {0, size.y * 0.04f}, size), word, size.y * 0.4f, ink);
    o.setActive(false);
    return o;
}

void setShown(ObjectHandle object, bool shown) {
    if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

}  // namespace

void VideoCard::build(GameObject& root, std::weak_ptr<LocalAdNetwork> network) {
    World& world = World::current();
    GameObject& card = world.create("adVideoCard", &root);
    auto& whole = card.addComponent<UiRect>();
    whole.anchorMin = {0, 0};
    whole.anchorMax = {1, 1};
    whole.sizeDelta = {0, 0};
    card.addComponent<UiImage>().color = night;  // takes every press while shown
    card_ = card.handle();

    label(element(card, "adVideoCard heading", {0.5f, 1}, {0, -160}, {1000, 100}), "ADVERTISEMENT", 64, quiet);
    GameObject& screen = element(card, "adVideoCard screen", {0.5f, 0.5f}, {0, 120}, {960, 720});
    screen.addComponent<UiImage>().color = Color::bytes(34, 40, 78);
    GameObject& tipLine = element(screen, "adVideoCard tip", {0.5f, 0.5f}, {0, 0}, {900, 160});
    tip_ = &label(tipLine, "", 40, Color::white);
    label(element(screen, "adVideoCard tip heading", {0.5f, 1}, {0, -90}, {900, 90}), "DID YOU KNOW?", 56, gold);

    GameObject& counting = element(card, "adVideoCard counting", {0.5f, 0.5f}, {0, -370}, {900, 120});
    secondsLeft_ = &label(element(counting, "adVideoCard secondsLeft", {0.5f, 0.5f}, {-300, 0}, {200, 120}), "0", 96,
                          gold);
    label(element(counting, "adVideoCard secondsLeft caption", {0.5f, 0.5f}, {120, 0}, {640, 120}),
          "seconds to the reward", 44, quiet);
    counting_ = counting.handle();
    GameObject& watched = element(card, "adVideoCard watched", {0.5f, 0.5f}, {0, -370}, {900, 120});
    label(watched, "REWARD EARNED", 80, go);
    watched.setActive(false);
    watched_ = watched.handle();

    skip_ = button(card, "adSkipBtn", {0, 200}, {360, 120}, calm, "Skip", [network] {
                if (auto n = network.lock()) n->skipVideo();
            }).handle();
    close_ = button(card, "adCloseBtn", {0, 200}, {480, 160}, go, "CLOSE", [network] {
                 if (auto n = network.lock()) n->closeVideo();
             }).handle();
    card.setActive(false);
    Canvas::current().setModal(card_);

    // Placed from the top-left corner in screen pixels, as the network reports it.
    GameObject& banner = world.create("adBanner", &root);
    auto& strip = banner.addComponent<UiRect>();
    strip.anchorMin = strip.anchorMax = {0, 1};
    strip.pivot = {0, 1};
    banner.addComponent<UiImage>().color = Color::bytes(40, 48, 96);
    label(element(banner, "adBanner label", {0.5f, 0.5f}, {}, {900, 80}), "YOUR BANNER HERE", 48, quiet);
    bannerRect_ = &strip;
    banner.setActive(false);
    banner_ = banner.handle();
}

void VideoCard::show(const std::optional<VideoOnScreen>& video, const std::optional<BannerOnScreen>& banner) {
    setShown(card_, video.has_value());
    if (video) {
        setShown(skip_, video->canSkip);
        setShown(close_, video->canClose);
        setShown(counting_, !video->canClose);
        setShown(watched_, video->canClose);
        if (UiLabel* left = secondsLeft_.get()) left->setNumber((long long)std::ceil(video->secondsLeft));
        if (UiLabel* tip = tip_.get(); tip && tipShown_ != video->tip) {
            tipShown_ = video->tip;
            tip->setText(tips[std::size_t(video->tip) % std::size(tips)]);
        }
    }
    setShown(banner_, banner.has_value());
    if (UiRect* strip = bannerRect_.get(); strip && banner) {
        strip->sizeDelta = {banner->width, banner->height};
        strip->setAnchoredPosition({banner->x, -banner->y});
    }
}

}  // namespace nf::ad
