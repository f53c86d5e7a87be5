/*
 * Builds the upgrade screen from code: camera and services first, then a switched-off controller
 * object, the title, the coin counter, one card per track and the back button. Each card hands
 * back references to the parts that the controller needs, and the builder stores them in its
 * fields. Presses travel the other way, through callbacks that lead to the controller's handlers.
 * The controller is switched on last, once its prices, labels and buttons are in place.
 */
#include "content/UpgradeScene.h"

#include <functional>
#include <string>

#include "content/PlayField.h"
#include "content/SceneBasics.h"
#include "content/ServicesContent.h"
#include "content/UiParts.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "screens/UpgradeController.h"

namespace {

using namespace uikit;
using nf::GameObject;
using nf::Ref;
using nf::Vec2;
using nf::World;

// Both tracks start from the same price: the first level of either costs 5 coins.
constexpr long long basePrice = 5;

struct Track {
    const char* name;     // the prefix of the objects' names: "SS" or "BP"
    const char* heading;  // what the player reads
    const char* art;
    float y;              // the card's centre, reference pixels from the bottom
};

// The parts of a card the controller gets hold of; the icon, heading and coin stay out because the
// builder wires nothing to them.
struct TrackLabels {
    Ref<nf::UiLabel> level;
    Ref<nf::UiLabel> gain;
    Ref<nf::UiLabel> price;
    Ref<nf::UiButton> buy;
};

// The callback keeps a Ref and looks the controller up at each press, so a button that outlives
// the controller does nothing instead of calling into a destroyed object.
std::function<void()> bound(Ref<UpgradeController> controller, void (UpgradeController::*handler)()) {
    return [controller, handler] {
        if (UpgradeController* c = controller.get()) (c->*handler)();
    };
}

// A card: the track's picture on the left, its name, level and gain beside it, the buy button at the right.
TrackLabels card(World& world, const Track& t, std::function<void()> onBuy) {
    const std::string prefix = t.name;
    // With centres at 1230 and 760 and a height of 400, the cards span 1030 to 1430 and 560 to
    // 960, which leaves a gap of 70.
    GameObject& panel = element(world, prefix + " card", nullptr, bottom, {0, t.y}, {920, 400});
    backdrop(panel, "sprites/ui_card.svg", nf::Color::white);

    GameObject& icon = element(world, prefix + " icon", &panel, {0, 0.5f}, {130, 10}, {170, 170});
    backdrop(icon, t.art, nf::Color::white);

    TrackLabels labels;
    // A box 600 wide centred at 550 starts 250 from the card's left edge, clear of the icon, which
    // ends at 130 + 85 = 215. The level and gain lines use the same x and width, so all three
    // align.
    GameObject& heading = element(world, prefix + " heading", &panel, topLeft, {550, -70}, {600, 70});
    text(heading, t.heading, 52, nf::Color::white, nf::FontFace::Bold, nf::TextAlign::Left);
    GameObject& level = element(world, prefix + "_LevelTxt", &panel, topLeft, {550, -140}, {600, 60});
    labels.level = &text(level, "LEVEL: 1", 44, gold, nf::FontFace::Bold, nf::TextAlign::Left);
    GameObject& gain = element(world, prefix + "_GainTxt", &panel, topLeft, {550, -200}, {600, 56});
    labels.gain = &text(gain, "", 38, quiet, nf::FontFace::Regular, nf::TextAlign::Left);

    nf::UiButton& buy = button(world, prefix + "_UpgradeBtn", &panel, bottom, {140, 90}, {460, 130},
                               "sprites/ui_button.svg", go, std::move(onBuy));
    GameObject& coin = element(world, prefix + "_UpgradeBtn coin", &buy.gameObject(), {0, 0.5f}, {70, 6}, {76, 76});
    backdrop(coin, "sprites/ui_coin_icon.svg", nf::Color::white);
    GameObject& price =
        element(world, prefix + "UpgradePriceTxt", &buy.gameObject(), {0, 0.5f}, {270, 6}, {300, 100});
    // This text repeats basePrice by hand; change both together, or the label starts out of step
    // with the controller's price.
    labels.price = &text(price, "5", 50, ink);
    labels.buy = &buy;
    return labels;
}

}  // namespace

void buildUpgradeScene(World& world) {
    buildCamera(world, PlayField::cameraSize);
    buildLastingServices(world);

    GameObject& o = world.create("UpgradeController");
    o.setActive(false);  // configured before its creation hook claims the instance
    auto& controller = o.addComponent<UpgradeController>();
    controller.SSUpgradePrice = basePrice;
    controller.BPUpgradePrice = basePrice;
    const Ref<UpgradeController> ref = &controller;

    GameObject& heading = element(world, "title", nullptr, top, {0, -240}, {1000, 160});
    title(world, heading, "UPGRADES", 110, gold);

    controller.coinTxt = &coinCounter(world, "coinTxt");

    const TrackLabels ss = card(world, {"SS", "SHOOTING SPEED", "sprites/ui_interval.svg", 1230},
                                bound(ref, &UpgradeController::Upgrade_SS));
    controller.SS_LevelTxt = ss.level;
    controller.SS_GainTxt = ss.gain;
    controller.SSUpgradePriceTxt = ss.price;
    controller.SS_UpgradeBtn = ss.buy;
    const TrackLabels bp = card(world, {"BP", "BULLET POWER", "sprites/ui_power.svg", 760},
                                bound(ref, &UpgradeController::Upgrade_BP));
    controller.BP_LevelTxt = bp.level;
    controller.BP_GainTxt = bp.gain;
    controller.BPUpgradePriceTxt = bp.price;
    controller.BP_UpgradeBtn = bp.buy;

    wordButton(world, "backBtn", nullptr, bottom, {0, 200}, {420, 150}, calm, "BACK",
               bound(ref, &UpgradeController::BackBtn));
    // Wire any new controller field above this line, since activation lets the creation hook run.
    o.setActive(true);
}
