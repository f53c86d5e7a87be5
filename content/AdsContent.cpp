#include "content/AdsContent.h"

#include "ads/AdManager.h"
#include "ads/AdsManager.h"
#include "ads/ExampleAds.h"
#include "content/UiParts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShortcut.h"
#include "platform/AdNetworkHost.h"

using namespace uikit;

namespace {

constexpr nf::Color night = nf::Color::bytes(10, 12, 26);
constexpr nf::Color screenBlue = nf::Color::bytes(34, 40, 78);

}  // namespace

// What the stand-in video "plays": something worth knowing about the game, short enough for one line.
const std::vector<std::string>& videoCardTips() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> tips = {
        "Merge two equal weapons to level them up",
        "A ball at 1 explodes and may drop a gift",
        "Keep bombs and lasers for a crowded sky",
        "Each weapon on the board adds a volley",
        "Upgrades make bullets faster and harder",
    };
    return tips;
}

namespace {

// Looks the network up at the moment of the click, so the buttons hold no pointer to it, and a
// click does nothing when there is no network.
void onNetwork(void (nf::ad::LocalAdNetwork::*act)()) {
    if (nf::ad::LocalAdNetwork* n = nf::ad::AdNetworkHost::network()) (n->*act)();
}

// Pressed only where a tap in the button's middle would: Close once shown, Skip once offered.
void shortcut(nf::UiButton& b, std::vector<nf::Key> keys, std::vector<nf::PadButton> padButtons) {
    auto& s = b.gameObject().addComponent<nf::UiShortcut>();
    s.keys = std::move(keys);
    s.padButtons = std::move(padButtons);
}

nf::ad::VideoCard videoCard(nf::World& world, nf::GameObject& root) {
    nf::ad::VideoCard v;
    nf::GameObject& card = stretched(world, "adVideoCard", &root);
    picture(card, nullptr, night);  // takes every press while shown
    v.card = card.handle();

    text(element(world, "adVideoCard heading", &card, top, {0, -160}, {1000, 100}), "ADVERTISEMENT", 64, quiet);
    // In the order of VideoReward: nothing, the continue, coins.
    const char* promised[] = {"Thanks for watching", "Watch to the end to continue", "Watch to the end for coins"};
    for (std::size_t i = 0; i < v.promises.size(); ++i) {
        nf::GameObject& line = element(world, "adVideoCard promise " + std::to_string(i), &card, top, {0, -330},
                                       {1000, 90});
        text(line, promised[i], 56, nf::Color::white);
        line.setActive(false);
        v.promises[i] = line.handle();
    }
    nf::GameObject& screen = element(world, "adVideoCard screen", &card, centre, {0, 120}, {960, 720});
    backdrop(screen, nullptr, screenBlue);
    text(element(world, "adVideoCard tip heading", &screen, top, {0, -90}, {900, 90}), "DID YOU KNOW?", 56, gold);
    v.tip = &text(element(world, "adVideoCard tip", &screen, centre, {}, {900, 160}), "", 36, nf::Color::white);
    v.tips = videoCardTips();

    nf::GameObject& counting = element(world, "adVideoCard counting", &card, centre, {0, -370}, {900, 120});
    v.secondsLeft = &text(element(world, "adVideoCard secondsLeft", &counting, centre, {-150, 0}, {200, 120}), "0",
                          96, gold);
    text(element(world, "adVideoCard secondsLeft caption", &counting, centre, {80, 0}, {400, 120}),
         "seconds left", 44, quiet);
    v.counting = counting.handle();
    nf::GameObject& watched = element(world, "adVideoCard watched", &card, centre, {0, -370}, {900, 120});
    text(watched, "REWARD EARNED", 80, go);
    watched.setActive(false);
    v.watched = watched.handle();

    nf::UiButton& skip = wordButton(world, "adSkipBtn", &card, bottom, {0, 200}, {360, 120}, calm, "Skip",
                                    [] { onNetwork(&nf::ad::LocalAdNetwork::skipVideo); });
    shortcut(skip, {nf::Key::Escape}, {nf::PadButton::B});
    skip.gameObject().setActive(false);
    v.skipButton = skip.gameObject().handle();
    nf::UiButton& close = wordButton(world, "adCloseBtn", &card, bottom, {0, 200}, {480, 160}, go, "CLOSE",
                                     [] { onNetwork(&nf::ad::LocalAdNetwork::closeVideo); });
    shortcut(close, {nf::Key::Return, nf::Key::KeypadEnter}, {nf::PadButton::A});
    close.gameObject().setActive(false);
    v.closeButton = close.gameObject().handle();
    card.setActive(false);

    nf::GameObject& banner = element(world, "adBanner", &root, topLeft, {}, {});
    banner.getComponent<nf::UiRect>()->pivot = {0, 1};
    picture(banner, nullptr, screenBlue);
    text(element(world, "adBanner label", &banner, centre, {}, {900, 80}), "YOUR BANNER HERE", 48, quiet);
    banner.setActive(false);
    v.banner = banner.handle();
    v.bannerRect = banner.getComponent<nf::UiRect>();
    return v;
}

// The network lives on from the first load of the scene; later loads find it there.
void adNetwork(nf::World& world) {
    // Without this check each further load of the scene would build a second host and card.
    if (nf::ad::AdNetworkHost::Instance) return;
    nf::GameObject& root = stretched(world, "AdNetwork", nullptr);
    root.getComponent<nf::UiRect>()->sortingOrder = nf::ad::VideoCard::sortingOrder;
    root.setActive(false);  // the card is in place when the host wakes
    // The right side of an assignment is evaluated first, so the whole card is built before the
    // host component is added, and root stays inactive throughout.
    root.addComponent<nf::ad::AdNetworkHost>().card = videoCard(world, root);
    root.setActive(true);
}

// The glue's status texts, for developers only: a line at the very bottom, over everything but the video card.
nf::UiLabel& informationOverlay(nf::World& world) {
    // Unlike the network this line has no guard against a second one: each call creates a new
    // label.
    nf::GameObject& o = element(world, "information", nullptr, bottom, {0, 30}, {1040, 48});
    o.getComponent<nf::UiRect>()->sortingOrder = nf::ad::VideoCard::sortingOrder - 1;
    return text(o, "", 30, quiet, nf::FontFace::Regular);
}

}  // namespace

// The order matters at the end: the trigger keeps a pointer to the glue, so the glue must exist
// first. The network comes before the service, so its host is already active when the service is
// switched on.
void buildAds(nf::World& world) {
    adNetwork(world);

    nf::GameObject& service = world.create("AdManager");
    service.setActive(false);  // configured before its creation hook claims the instance
    service.addComponent<ZuvedeviRarav::AdManager>().rewardedVideoAdType = AdType::Admob;
    service.setActive(true);

    auto& glue = world.create("ExampleAds").addComponent<ExampleAds>();
    // Outside development builds no label is created and information is left as the component set
    // it.
    if (nf::Log::developmentBuild()) glue.information = &informationOverlay(world);

    // Every fifth draw after the sixth brings a rewarded video, which grants nothing.
    auto& trigger = world.create("AdsManager").addComponent<AdsManager>();
    trigger.openAllAds = true;
    trigger.ads = &glue;
}
