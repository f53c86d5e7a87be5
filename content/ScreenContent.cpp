#include "content/ScreenContent.h"

#include <functional>
#include <string>

#include "content/UiParts.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "screens/UIManager.h"

namespace {

using namespace uikit;
using nf::Color;
using nf::GameObject;
using nf::Vec2;
using nf::World;

// Reference pixels of the 1080 x 1920 screen, origin bottom-left. The cannon moves between y = 134 and 528,
// the merge board fills 540 to 1190 with its draw button just below, and its weapon preview turns over 1300
// to 1650: the menu's title goes above that and Play below the draw button, within the thumb's reach.

// Above the merge board and its draw button, which are built before the screen.
constexpr int overlayOrder = 10;
// Seconds between the Restart tap and the reload: long enough to hear the button.
constexpr float restartDelay = 0.25f;

// Each tap sounds, then does its work.
struct Bind {
    nf::Ref<UIManager> ui;
    std::function<void()> operator()(void (UIManager::*handler)()) const {
        return [ui = ui, handler] {
            if (UIManager* m = ui.get()) {
                m->PlayButtonSound();
                (m->*handler)();
            }
        };
    }
};

void menu(World& world, UIManager& ui, const Bind& bind) {
    GameObject& info = element(world, "topInfo", nullptr, top, {0, -44}, {1080, 88});
    backdrop(info, nullptr, veil);
    text(info, "Draw weapons, drag two equal ones together to level up", 34, quiet, nf::FontFace::Regular);
    ui.topInfo = info.handle();

    GameObject& name = element(world, "gameName", nullptr, top, {0, -210}, {1000, 160});
    title(world, name, "NUMBERFALL", 120, gold);
    ui.gameName = name.handle();

    // Shown by the screen once a piece lies on the board.
    nf::UiButton& play =
        wordButton(world, "playBtn", nullptr, bottom, {0, 215}, {540, 180}, go, "PLAY", bind(&UIManager::PlayBtn));
    GameObject& arrow = element(world, "playBtn icon", &play.gameObject(), {0, 0.5f}, {92, 8}, {120, 120});
    backdrop(arrow, "sprites/ui_play.svg", ink);
    play.gameObject().setActive(false);
    ui.playBtn = play.gameObject().handle();
}

// A boost-up button at the right edge, above the cannon's reach, with its stock on a badge at its inner corner.
nf::UiLabel& boostUp(World& world, const std::string& kind, GameObject& display, float y, const char* art,
                     std::function<void()> onClick) {
    nf::UiButton& b =
        button(world, kind + "Btn", &display, right, {-92, y}, {150, 150}, art, Color::white, std::move(onClick));
    GameObject& badge = element(world, kind + "Txt", &b.gameObject(), {0, 0}, {12, 16}, {84, 52});
    backdrop(badge, "sprites/ui_button.svg", Color::white);
    return text(badge, "0", 34, ink);
}

void display(World& world, UIManager& ui, const Bind& bind) {
    GameObject& shown = stretched(world, "gameplayUI", nullptr);
    ui.gameplayUI = shown.handle();

    GameObject& band = element(world, "gameplayUI band", &shown, top, {0, -100}, {1080, 200});
    backdrop(band, nullptr, veil);

    ui.scoreTxt = &text(element(world, "scoreTxt", &shown, top, {0, -78}, {600, 130}), "0", 104, Color::white);

    GameObject& coin = element(world, "coinImgTrans", &shown, topLeft, {78, -78}, {84, 84});
    backdrop(coin, "sprites/ui_coin_icon.svg", Color::white);
    ui.coinImgTrans = coin.getComponent<nf::UiRect>();
    GameObject& coins = element(world, "coinsTxt", &shown, topLeft, {282, -78}, {300, 90});
    ui.coinsTxt = &text(coins, "0", 60, gold, nf::FontFace::Bold, nf::TextAlign::Left);

    ui.missileTxt = &boostUp(world, "missile", shown, 1040, "sprites/item_missile.svg", bind(&UIManager::MissileBtn));
    ui.bombTxt = &boostUp(world, "bomb", shown, 860, "sprites/item_bomb.svg", bind(&UIManager::BombBtn));
    ui.laserTxt = &boostUp(world, "laser", shown, 680, "sprites/item_laser.svg", bind(&UIManager::LaserBtn));
    shown.setActive(false);

    // Outside the display, as the game-over panel shows it too, and over the panels' veils: the one number
    // still worth reading when a game ends.
    GameObject& best = element(world, "bestScoreTxt", nullptr, top, {0, -168}, {600, 60});
    best.getComponent<nf::UiRect>()->sortingOrder = overlayOrder + 1;
    ui.bestScoreTxt = &text(best, "Best: 0", 40, quiet, nf::FontFace::Regular);
}

// A full-screen veil that takes every press, with a headed panel on it; the panel is returned.
GameObject& overlay(World& world, const std::string& name, Vec2 panelAt, Vec2 panelSize, const std::string& heading,
                    nf::ObjectHandle& shown) {
    GameObject& o = stretched(world, name, nullptr);
    shown = o.handle();
    o.getComponent<nf::UiRect>()->sortingOrder = overlayOrder;
    picture(o, nullptr, veil);
    GameObject& panel = element(world, name + " panel", &o, bottom, panelAt, panelSize);
    backdrop(panel, "sprites/ui_panel.svg", Color::white);
    GameObject& head = element(world, name + " heading", &panel, top, {0, -110}, {panelSize.x - 80, 120});
    title(world, head, heading, 84, Color::white);
    o.setActive(false);
    return panel;
}

void reviveOffer(World& world, UIManager& ui, const Bind& bind) {
    GameObject& panel = overlay(world, "reviveUI", {0, 1000}, {860, 860}, "CONTINUE?", ui.reviveUI);

    // A ball like those in play, its colour sweeping away as the time runs out.
    GameObject& clock = element(world, "reviveClock", &panel, top, {0, -380}, {300, 300});
    backdrop(clock, "sprites/ball.svg", Color::bytes(58, 66, 104));
    GameObject& cover = element(world, "reviveCoverImg", &clock, centre, {}, {300, 300});
    auto& sweep = backdrop(cover, "sprites/ball.svg", Color::bytes(240, 140, 60));
    sweep.fillMethod = nf::FillMethod::Radial;
    ui.reviveCoverImg = &sweep;

    wordButton(world, "reviveBtn", &panel, bottom, {0, 250}, {520, 170}, go, "REVIVE", bind(&UIManager::ReviveBtn));
    wordButton(world, "skipBtn", &panel, bottom, {0, 95}, {300, 100}, calm, "Skip", bind(&UIManager::SkipBtn));
}

void gameOver(World& world, UIManager& ui, const Bind& bind) {
    GameObject& panel = overlay(world, "gameOverUI", {0, 880}, {880, 1400}, "GAME OVER", ui.gameOverUI);

    // The last moment of the game, framed; 9:16 like the screen it was taken from.
    GameObject& frame = element(world, "shareImage frame", &panel, top, {0, -620}, {456, 792});
    backdrop(frame, nullptr, ink);
    GameObject& shot = element(world, "shareImage", &frame, centre, {}, {432, 768});
    ui.shareImage = &shot.addComponent<nf::UiRawImage>();

    nf::UiButton& restart =
        wordButton(world, "restartBtn", &panel, bottom, {0, 150}, {540, 180}, go, "RESTART", [ui = bind.ui] {
            if (UIManager* m = ui.get()) {
                m->PlayButtonSound();
                m->RestartBtn(restartDelay);
            }
        });
    ui.restartBtn = restart.gameObject().handle();
}

// Round buttons in the bottom corners, beside Play on the menu and below the game-over panel, over its veil.
void shopBar(World& world, UIManager& ui, const Bind& bind) {
    GameObject& bar = stretched(world, "shopBar", nullptr);
    bar.getComponent<nf::UiRect>()->sortingOrder = overlayOrder + 1;
    ui.shopBar = bar.handle();
    struct Corner {
        const char* name;
        float x;
        const char* art;
        void (UIManager::*handler)();
    };
    for (const Corner& c : {Corner{"upgradeBtn", 110, "sprites/ui_upgrade.svg", &UIManager::UpgradeBtn},
                            Corner{"characterBtn", 970, "sprites/character_0.svg", &UIManager::CharacterBtn}}) {
        nf::UiButton& b = button(world, c.name, &bar, {0, 0}, {c.x, 100}, {170, 170}, "sprites/ui_badge.svg",
                                 Color::white, bind(c.handler));
        GameObject& icon = element(world, std::string(c.name) + " icon", &b.gameObject(), centre, {0, 6}, {112, 112});
        backdrop(icon, c.art, Color::white);
    }
}

}  // namespace

void buildMainScreen(World& world) {
    GameObject& o = world.create("UIManager");
    auto& ui = o.addComponent<UIManager>();
    const Bind bind{&ui};
    if (GameObject* draw = world.findObject("getWeaponBtn")) ui.getWeaponBtn = draw->handle();
    display(world, ui, bind);
    menu(world, ui, bind);
    reviveOffer(world, ui, bind);
    gameOver(world, ui, bind);
    shopBar(world, ui, bind);
}
