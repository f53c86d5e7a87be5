#include "content/ScreenContent.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/UiParts.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "screens/HideWhilePlaying.h"
#include "screens/NewBestCelebration.h"
#include "screens/RewardedCoinsController.h"
#include "screens/SelectedCharacterPicture.h"
#include "engine/ui/UiShortcut.h"
#include "screens/PauseController.h"
#include "screens/ScreenAwake.h"
#include "screens/Toast.h"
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

// A round face button with a picture on it.
nf::UiButton& iconButton(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                         float size, const char* art, std::function<void()> onClick) {
    nf::UiButton& b = button(world, name, parent, anchor, position, {size, size}, "sprites/ui_badge.svg", Color::white,
                             std::move(onClick));
    GameObject& icon =
        element(world, name + " icon", &b.gameObject(), centre, {0, size * 0.04f}, {size * 0.6f, size * 0.6f});
    backdrop(icon, art, Color::white);
    return b;
}

// A caption under a button, in the quieter colour.
void caption(World& world, const std::string& name, GameObject& parent, Vec2 position, const std::string& shown) {
    text(element(world, name, &parent, bottom, position, {260, 50}), shown, 36, quiet, nf::FontFace::Regular);
}

nf::AnimationClip slide(const std::string& name, nf::AnimatedProperty property, float from, float to, float seconds,
                        nf::tween::Ease ease) {
    return {name, {{property, {{0, from}, {seconds, to, ease}}}}};
}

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
    // The coin balance of the shop's bar takes the strip's left end; the hint goes beside it in two lines.
    GameObject& info = element(world, "topInfo", nullptr, top, {0, -70}, {1080, 140});
    backdrop(info, nullptr, veil);
    GameObject& hint = element(world, "topInfo hint", &info, centre, {170, -4}, {700, 110});
    text(hint, "Draw weapons, drag two equal\nones together to level up", 33, quiet, nf::FontFace::Regular);
    ui.topInfo = info.handle();

    GameObject& name = element(world, "gameName", nullptr, top, {0, -222}, {1000, 160});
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

    // Balls enter behind it: the score, the best and the coins on it read the same over a crowded field.
    GameObject& band = element(world, "gameplayUI band", &shown, top, {0, -100}, {1080, 200});
    backdrop(band, nullptr, bar);
    backdrop(element(world, "gameplayUI band edge", &band, bottom, {0, 2}, {1080, 4}), nullptr, barEdge);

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
    GameObject& panel = overlay(world, "reviveUI", {0, 1000}, {860, 1000}, "CONTINUE?", ui.reviveUI);

    // A ball like those in play, its colour sweeping away as the time runs out.
    GameObject& clock = element(world, "reviveClock", &panel, top, {0, -380}, {300, 300});
    backdrop(clock, "sprites/ball.svg", Color::bytes(58, 66, 104));
    GameObject& cover = element(world, "reviveCoverImg", &clock, centre, {}, {300, 300});
    auto& sweep = backdrop(cover, "sprites/ball.svg", Color::bytes(240, 140, 60));
    sweep.fillMethod = nf::FillMethod::Radial;
    ui.reviveCoverImg = &sweep;

    // What Revive costs, said before the press: a video, marked on the button as on the game-over panel's.
    text(element(world, "reviveHint", &panel, bottom, {0, 400}, {780, 60}), "Watch a video to continue", 44, quiet,
         nf::FontFace::Regular);
    nf::UiButton& revive =
        wordButton(world, "reviveBtn", &panel, bottom, {0, 250}, {600, 170}, go, "REVIVE", bind(&UIManager::ReviveBtn));
    GameObject& mark = element(world, "reviveBtn icon", &revive.gameObject(), {0, 0.5f}, {84, 8}, {104, 104});
    backdrop(mark, "sprites/ui_video.svg", Color::white);
    wordButton(world, "skipBtn", &panel, bottom, {0, 95}, {300, 100}, calm, "Skip", bind(&UIManager::SkipBtn));
}

// Over the emptied field between the Revive press and the video: a ring filling round and round, and its word.
void reviveLoading(World& world, UIManager& ui) {
    GameObject& sign = element(world, "reviveLoading", nullptr, centre, {0, 80}, {600, 400});
    sign.getComponent<nf::UiRect>()->sortingOrder = overlayOrder;
    GameObject& ring = element(world, "reviveLoading ring", &sign, top, {0, -110}, {200, 200});
    backdrop(ring, "sprites/ball.svg", Color::bytes(58, 66, 104));
    GameObject& fill = element(world, "reviveLoading fill", &ring, centre, {}, {200, 200});
    auto& sweep = backdrop(fill, "sprites/ball.svg", Color::bytes(240, 140, 60));
    sweep.fillMethod = nf::FillMethod::Radial;
    sweep.fillAmount = 0;
    ui.reviveLoadingRing = &sweep;
    text(element(world, "reviveLoading text", &sign, bottom, {0, 60}, {600, 80}), "Loading the video", 48,
         Color::white);
    sign.setActive(false);
    ui.reviveLoading = sign.handle();
}

// "New best!" over a ring of sparkles that burst out from behind it and fade, as the words flash in and blink.
void newBest(World& world, UIManager& ui, GameObject& panel) {
    GameObject& o = element(world, "newBest", &panel, top, {0, -352}, {620, 84});
    auto& celebration = o.addComponent<NewBestCelebration>();
    const std::string clip(NewBestCelebration::clip);
    constexpr int sparkles = 10;
    constexpr float burst = 0.8f;
    for (int i = 0; i < sparkles; ++i) {
        // Around an ellipse as wide as the words, every other one a little further and smaller.
        const float angle = 2 * 3.14159265f * (float(i) + 0.5f) / float(sparkles);
        const float reach = i % 2 ? 1.0f : 0.8f;
        const float size = i % 2 ? 44.0f : 60.0f;
        GameObject& sparkle = element(world, "newBest sparkle " + std::to_string(i), &o, centre, {}, {size, size});
        backdrop(sparkle, "sprites/ui_star.svg", Color::white);
        auto& flight = sparkle.addComponent<nf::Animator>();
        const float x = std::cos(angle) * 390 * reach, y = std::sin(angle) * 75 * reach;
        flight.addClip({clip,
                        {{nf::AnimatedProperty::PositionX, {{0, x * 0.3f}, {burst, x, nf::tween::Ease::OutQuad}}},
                         {nf::AnimatedProperty::PositionY, {{0, y * 0.3f}, {burst, y, nf::tween::Ease::OutQuad}}},
                         {nf::AnimatedProperty::Alpha, {{0, 0}, {0.1f, 1}, {burst * 0.55f, 1}, {burst, 0}}}}});
        celebration.sparkles.push_back(&flight);
    }
    GameObject& words = stretched(world, "newBest words", &o);
    text(words, "New best!", 64, gold);
    auto& blink = words.addComponent<nf::Animator>();
    blink.addClip({clip,
                   {{nf::AnimatedProperty::Alpha,
                     {{0, 0}, {0.12f, 1}, {0.4f, 0.45f}, {0.65f, 1}, {0.9f, 0.45f}, {1.15f, 1}}}}});
    celebration.words = &blink;
    o.setActive(false);
    ui.newBest = &celebration;
}

void gameOver(World& world, UIManager& ui, const Bind& bind) {
    GameObject& panel = overlay(world, "gameOverUI", {0, 935}, {880, 1510}, "GAME OVER", ui.gameOverUI);

    // The lost game's score under the heading, drawn from the digit strip like every number in play.
    GameObject& score = element(world, "gameOverScoreTxt", &panel, top, {0, -245}, {760, 160});
    ui.gameOverScoreTxt = &text(score, "", 140, Color::white);
    newBest(world, ui, panel);

    // The last moment of the game, framed.
    GameObject& frame = element(world, "shareImage frame", &panel, top, {0, -722}, shareImageSize + nf::Vec2{18, 28});
    backdrop(frame, nullptr, ink);
    GameObject& shot = element(world, "shareImage", &frame, centre, {}, shareImageSize);
    ui.shareImage = &shot.addComponent<nf::UiRawImage>();

    // Share, the daily reward and coins for a video, in a row between the picture and Restart.
    ui.shareBtn = iconButton(world, "shareBtn", &panel, bottom, {-300, 380}, 150, "sprites/ui_share.svg",
                             bind(&UIManager::ShareBtn))
                      .gameObject()
                      .handle();
    nf::UiButton& daily = button(world, "dailyRewardBtn", &panel, bottom, {0, 380}, {340, 150}, "sprites/ui_button.svg",
                                 gold, bind(&UIManager::DailyRewardBtn));
    GameObject& gift = element(world, "dailyRewardBtn icon", &daily.gameObject(), {0, 0.5f}, {72, 6}, {96, 96});
    backdrop(gift, "sprites/ui_gift.svg", Color::white);
    GameObject& wait = element(world, "dailyRewardTxt", &daily.gameObject(), {0, 0.5f}, {232, 6}, {196, 100});
    ui.dailyRewardTxt = &text(wait, "Grap", 42, ink);
    ui.dailyRewardBtn = &daily;
    ui.watchAdForCoinsBtn = iconButton(world, "watchAdForCoinsBtn", &panel, bottom, {300, 380}, 150,
                                       "sprites/ui_video.svg", bind(&UIManager::WatchAdForCoinsBtn))
                                .gameObject()
                                .handle();

    auto delayed = [ui = bind.ui](void (UIManager::*handler)(float)) {
        return [ui, handler] {
            if (UIManager* m = ui.get()) {
                m->PlayButtonSound();
                (m->*handler)(restartDelay);
            }
        };
    };
    ui.restartBtn = wordButton(world, "restartBtn", &panel, bottom, {125, 150}, {470, 180}, go, "RESTART",
                               delayed(&UIManager::RestartBtn))
                        .gameObject()
                        .handle();
    // Back to the menu and its board, the quieter way beside Restart.
    ui.menuBtn = wordButton(world, "menuBtn", &panel, bottom, {-265, 150}, {240, 150}, calm, "MENU",
                            delayed(&UIManager::MenuBtn))
                     .gameObject()
                     .handle();

    // After the first game the menu never comes back, so the settings are offered here too: centred between
    // the shop's corner buttons below the panel, over the veil.
    iconButton(world, "settingBtn", &panel.transform().parent()->gameObject(), bottom, {0, 100}, 170,
               "sprites/ui_settings.svg", bind(&UIManager::SettingBtn));
}

// Round buttons in the bottom corners, beside Play on the menu and below the game-over panel, over its veil.
void shopBar(World& world, UIManager& ui, const Bind& bind) {
    GameObject& bar = stretched(world, "shopBar", nullptr);
    bar.getComponent<nf::UiRect>()->sortingOrder = overlayOrder + 1;
    ui.shopBar = bar.handle();
    // What there is to spend, where the shop screens and the in-game display show it.
    ui.shopCoinsTxt = &coinCounter(world, "shopCoinsTxt", &bar);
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
        if (c.handler == &UIManager::CharacterBtn) icon.addComponent<SelectedCharacterPicture>();
    }
}

// The bar on the menu that opens the settings, at the left beside Play above the Upgrade button; it slides out
// to the left while the settings are open.
void servicesBar(World& world, UIManager& ui, const Bind& bind) {
    constexpr Vec2 at{110, 300};
    GameObject& bar = element(world, "servicesUI", nullptr, bottomLeft, at, {170, 170});
    bar.addComponent<HideWhilePlaying>();
    iconButton(world, "settingBtn", &bar, centre, {}, 150, "sprites/ui_settings.svg", bind(&UIManager::SettingBtn));
    auto& slides = bar.addComponent<nf::Animator>();
    slides.addClip(slide(ui.servicesUI_Show, nf::AnimatedProperty::PositionX, -120, at.x, 0.3f, nf::tween::Ease::OutBack));
    slides.addClip(slide(ui.servicesUI_Hide, nf::AnimatedProperty::PositionX, at.x, -120, 0.2f, nf::tween::Ease::InQuad));
    ui.servicesUIAnim = &slides;
}

// A page that waits beside the screen and slides in from the right over the menu: the sound toggle, the store
// page and the social page.
void settings(World& world, UIManager& ui, const Bind& bind) {
    GameObject& page = stretched(world, "settingUI", nullptr);
    // Over the shop's corner buttons too: the page takes every press while it is open.
    page.getComponent<nf::UiRect>()->sortingOrder = overlayOrder + 2;
    page.addComponent<HideWhilePlaying>();
    picture(page, nullptr, veil);
    GameObject& card = element(world, "settingUI panel", &page, bottom, {0, 1000}, {820, 860});
    backdrop(card, "sprites/ui_panel.svg", Color::white);
    GameObject& head = element(world, "settingUI heading", &card, top, {0, -110}, {740, 120});
    title(world, head, "SETTINGS", 84, Color::white);

    // The two faces of the one toggle lie on each other; the screen shows the one that fits.
    const Vec2 sound{-250, 470};
    ui.soundOnBtn = iconButton(world, "soundOnBtn", &card, bottom, sound, 170, "sprites/ui_sound_on.svg",
                               bind(&UIManager::ToggleSound))
                        .gameObject()
                        .handle();
    ui.soundOffBtn = iconButton(world, "soundOffBtn", &card, bottom, sound, 170, "sprites/ui_sound_off.svg",
                                bind(&UIManager::ToggleSound))
                         .gameObject()
                         .handle();
    caption(world, "sound caption", card, {sound.x, 340}, "Sound");
    iconButton(world, "rateAppBtn", &card, bottom, {0, 470}, 170, "sprites/ui_star.svg", bind(&UIManager::RateAppBtn));
    caption(world, "rate caption", card, {0, 340}, "Rate us");
    iconButton(world, "facebookBtn", &card, bottom, {250, 470}, 170, "sprites/ui_social.svg",
               bind(&UIManager::FacebookBtn));
    caption(world, "social caption", card, {250, 340}, "Community");
    iconButton(world, "backBtn", &card, bottom, {0, 150}, 150, "sprites/ui_back.svg", bind(&UIManager::BackBtn));

    auto& slides = page.addComponent<nf::Animator>();
    slides.addClip(slide(ui.settingUI_Show, nf::AnimatedProperty::PositionX, 1080, 0, 0.3f, nf::tween::Ease::OutQuad));
    slides.addClip(slide(ui.settingUi_Hide, nf::AnimatedProperty::PositionX, 0, 1080, 0.25f, nf::tween::Ease::InQuad));
    ui.settingUIAnim = &slides;
    page.getComponent<nf::UiRect>()->setAnchoredPosition({1080, 0});
}

// The coin pop-up over the game-over panel: a sunburst behind a big coin and the count. It takes no presses,
// so Restart stays in reach while it counts.
void rewardPopup(World& world, UIManager& ui) {
    GameObject& popup = stretched(world, "rewardCoinsControl", nullptr);
    popup.getComponent<nf::UiRect>()->sortingOrder = overlayOrder + 3;
    auto& control = popup.addComponent<RewardedCoinsController>();
    GameObject& burst = element(world, "sunbrust", &popup, bottom, {0, 1130}, {900, 900});
    backdrop(burst, "sprites/ui_sunburst.svg", Color::white);
    control.sunbrust = burst.getComponent<nf::UiRect>();
    GameObject& coin = element(world, "rewardCoinsControl coin", &popup, bottom, {0, 1170}, {260, 260});
    backdrop(coin, "sprites/coin.svg", Color::white);
    GameObject& count = element(world, "coinTxt", &popup, bottom, {0, 960}, {600, 140});
    control.coinTxt = &text(count, "0", 120, gold);
    popup.setActive(false);
    ui.rewardCoinsControl = &control;
}

// Notices show between the settings page's heading and its buttons, and over the game-over panel's picture,
// over everything but the video card; they take no presses.
void toast(World& world, UIManager& ui) {
    GameObject& o = element(world, "toast", nullptr, bottom, {0, 1200}, {940, 120});
    o.getComponent<nf::UiRect>()->sortingOrder = overlayOrder + 4;
    auto& notice = o.addComponent<Toast>();
    backdrop(o, "sprites/ui_button.svg", ink);
    const std::string clip(Toast::clip);
    constexpr float in = 0.15f, stay = 2.4f, out = 0.3f;
    auto fade = [&](GameObject& faded, float shown) -> nf::Animator& {
        auto& a = faded.addComponent<nf::Animator>();
        a.addClip({clip, {{nf::AnimatedProperty::Alpha, {{0, 0}, {in, shown}, {in + stay, shown}, {in + stay + out, 0}}}}});
        return a;
    };
    notice.backdropFade = &fade(o, 0.94f);
    GameObject& words = element(world, "toast words", &o, centre, {0, 0}, {860, 108});
    notice.label = &text(words, "", notice.textSize, Color::white, nf::FontFace::Regular);
    notice.wordsFade = &fade(words, 1);
    o.setActive(false);
    ui.toast = &notice;
}

// Its button sits in the in-game display's top-right corner; its panel covers the play field.
void pause(World& world, UIManager& ui, const Bind& bind) {
    auto& pc = world.create("PauseController").addComponent<PauseController>();
    world.create("ScreenAwake").addComponent<ScreenAwake>();
    auto tap = [ui = bind.ui, pc = nf::Ref<PauseController>(&pc)](void (PauseController::*handler)()) {
        return [ui, pc, handler] {
            if (UIManager* m = ui.get()) m->PlayButtonSound();
            if (PauseController* p = pc.get()) (p->*handler)();
        };
    };
    nf::UiButton& pauseButton = button(world, "pauseBtn", ui.gameplayUI.get(), {1, 1}, {-78, -78}, {110, 110},
                                       "sprites/ui_pause.svg", Color::white, tap(&PauseController::PauseBtn));
    pc.pauseBtn = pauseButton.gameObject().handle();

    GameObject& panel = overlay(world, "pauseUI", {0, 860}, {760, 700}, "PAUSED", pc.pauseUI);
    const Vec2 sound{0, 390};
    pc.soundOnBtn = iconButton(world, "pauseSoundOnBtn", &panel, bottom, sound, 170, "sprites/ui_sound_on.svg",
                               bind(&UIManager::ToggleSound))
                        .gameObject()
                        .handle();
    pc.soundOffBtn = iconButton(world, "pauseSoundOffBtn", &panel, bottom, sound, 170, "sprites/ui_sound_off.svg",
                                bind(&UIManager::ToggleSound))
                         .gameObject()
                         .handle();
    wordButton(world, "resumeBtn", &panel, bottom, {0, 150}, {520, 170}, go, "RESUME", tap(&PauseController::ResumeBtn));
}

// Keys and gamepad buttons press the buttons they name wherever a tap could. Of the merge board only the draw
// button has one, so that a game can be started from the keyboard alone; moving and merging pieces stays a
// thing of the pointer.
void shortcuts(World& world) {
    using nf::Key;
    using nf::PadButton;
    struct Shortcut {
        const char* button;
        std::vector<Key> keys;
        std::vector<PadButton> padButtons;
    };
    const Shortcut table[] = {
        {"getWeaponBtn", {Key::Space}, {PadButton::X}},
        {"playBtn", {Key::Return, Key::KeypadEnter}, {PadButton::A, PadButton::Start}},
        {"restartBtn", {Key::Return, Key::KeypadEnter}, {PadButton::A, PadButton::Start}},
        {"reviveBtn", {Key::Return, Key::KeypadEnter}, {PadButton::A}},
        {"skipBtn", {Key::Escape}, {PadButton::B}},
        {"pauseBtn", {Key::Escape, Key::P}, {PadButton::Start}},
        {"resumeBtn", {Key::Escape, Key::P, Key::Return, Key::KeypadEnter}, {PadButton::Start, PadButton::A}},
        {"missileBtn", {Key::Num1}, {PadButton::X}},
        {"bombBtn", {Key::Num2}, {PadButton::Y}},
        {"laserBtn", {Key::Num3}, {PadButton::B}},
    };
    for (const Shortcut& s : table) {
        GameObject* o = world.findObject(s.button);
        if (!o) continue;
        auto& shortcut = o->addComponent<nf::UiShortcut>();
        shortcut.keys = s.keys;
        shortcut.padButtons = s.padButtons;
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
    reviveLoading(world, ui);
    gameOver(world, ui, bind);
    shopBar(world, ui, bind);
    servicesBar(world, ui, bind);
    settings(world, ui, bind);
    rewardPopup(world, ui);
    toast(world, ui);
    pause(world, ui, bind);
    shortcuts(world);
}
