#include "content/CharacterScene.h"

#include <functional>

#include "content/SceneBasics.h"
#include "content/ServicesContent.h"
#include "content/UiParts.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "screens/CharacterScroller.h"

namespace {

using namespace uikit;
using nf::GameObject;
using nf::Ref;
using nf::World;

// Closer than the play field (160 reference pixels a unit), so that a character fills a good part of the
// screen; neighbours 2.6 units apart peek in at both edges. At a tenth of the full sensitivity the row keeps
// close to the finger at this scale.
constexpr float cameraHalfHeight = 6;
constexpr float spacing = 2.6f;
constexpr float sensitivity = 0.1f;
constexpr nf::Vec2 centreSlot{0, 2};

std::function<void()> bound(Ref<CharacterScroller> scroller, void (CharacterScroller::*handler)()) {
    return [scroller, handler] {
        if (CharacterScroller* s = scroller.get()) (s->*handler)();
    };
}

// The lit disc the centred character stands on, behind the row.
void stage(World& world) {
    GameObject& o = world.create("stage");
    o.transform().setPosition(centreSlot + nf::Vec2{0, -1.3f});
    auto& s = o.addComponent<nf::SpriteRenderer>();
    s.setArt("sprites/stage.svg");
    s.setSize({3.4f, 1.06f});
    s.sortingOrder = -1;
}

}  // namespace

void buildCharacterScene(World& world) {
    buildCamera(world, cameraHalfHeight);
    buildLastingServices(world);
    stage(world);

    GameObject& o = world.create("CharacterScroller");
    o.setActive(false);  // configured before its creation hook claims the instance
    auto& scroller = o.addComponent<CharacterScroller>();
    scroller.spaceBetweenCharacters = spacing;
    scroller.scrollingSpeed = sensitivity;
    scroller.characterPosition = centreSlot;
    const Ref<CharacterScroller> ref = &scroller;

    GameObject& heading = element(world, "title", nullptr, top, {0, -240}, {1000, 160});
    title(world, heading, "CHARACTERS", 104, gold);
    GameObject& hint = element(world, "hint", nullptr, top, {0, -350}, {1000, 60});
    text(hint, "Drag the row to browse, tap the one in front to turn it", 34, quiet, nf::FontFace::Regular);

    scroller.totalCoinsTxt = &coinCounter(world, "totalCoinsTxt");

    GameObject& name = element(world, "characterNameTxt", nullptr, bottom, {0, 930}, {800, 100});
    scroller.characterNameTxt = &text(name, "", 72, nf::Color::white);

    GameObject& price = element(world, "characterPriceUI", nullptr, bottom, {0, 820}, {360, 96});
    backdrop(price, nullptr, veil);
    GameObject& coin = element(world, "characterPriceUI coin", &price, {0, 0.5f}, {60, 0}, {76, 76});
    backdrop(coin, "sprites/ui_coin_icon.svg", nf::Color::white);
    GameObject& amount = element(world, "characterPriceTxt", &price, {0, 0.5f}, {220, 0}, {240, 90});
    scroller.characterPriceTxt = &text(amount, "0", 56, gold);
    scroller.characterPriceUI = price.handle();

    scroller.unlockButton = &wordButton(world, "unlockButton", nullptr, bottom, {0, 600}, {540, 170}, gold, "UNLOCK",
                                        bound(ref, &CharacterScroller::UnlockBtn));
    scroller.selectButon = &wordButton(world, "selectButon", nullptr, bottom, {0, 600}, {540, 170}, go, "SELECT",
                                       bound(ref, &CharacterScroller::SelectBtn));
    wordButton(world, "backBtn", nullptr, bottom, {0, 220}, {420, 150}, calm, "BACK",
               bound(ref, &CharacterScroller::BackBtn));
    o.setActive(true);
}
