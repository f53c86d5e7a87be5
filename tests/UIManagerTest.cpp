// The main game screen on the real game scene: when Play is offered, what starting a game sends and shows,
// the revive count-down and its buttons, the game-over panel, the counters and the boost-up buttons.
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/ShareManager.h"
#include "platform/AdNetworkHost.h"
#include "core/EventManager.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRect.h"
#include "items/BoostUpController.h"
#include "items/ItemsManager.h"
#include "merge/GameController.h"
#include "merge/Slot.h"
#include "player/PlayerController.h"
#include "screens/UIManager.h"
#include "services/CoinManager.h"
#include "tests/PlayScript.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

using ZuvedeviRarav::CoinManager;

// Runs the tests on the loaded game scene. Buttons are pressed by name through the canvas, as a
// player would reach them, and results are read from the screen's own references after running
// whole frames.
class UIManagerTest : public test::GameplayTest {
public:
    void SetUp() override {
        GameplayTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use ui()
        // and board() without checking them.
        ASSERT_TRUE(UIManager::Instance) << "the game scene builds the main screen";
        ASSERT_TRUE(GameController::instance) << "and the merge board";
        withoutBoardVideos();
    }
    // The board's rewarded video every few draws would cover the screen these tests look at.
    void withoutBoardVideos() { world().findFirst<AdsManager>()->openAllAds = false; }
    // Looked up anew on each call, because reload() and a restart put another screen in its place.
    // A reference kept across either would dangle.
    UIManager& ui() { return *UIManager::Instance; }
    GameController& board() { return *GameController::instance; }

    // An empty or dead handle counts as not shown, and so does an active object under an inactive
    // parent.
    static bool shown(ObjectHandle o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool shown(const Ref<T>& c) {
        return c && c->gameObject().activeInHierarchy();
    }

    // Clicks the shown, usable button of that name, as a tap or a script's `press` would, in the next frame.
    void press(const std::string& name) {
        UiButton* button = Canvas::current().findButton(name);
        // A fatal assertion leaves press() but not the test that called it, so a missing button
        // may be followed by further failures there.
        ASSERT_NE(button, nullptr) << name << " is not shown";
        Canvas::current().click(*button);
        frames(1);
    }
    // A fresh game scene, as a player who has never ended a game sees it.
    void reload() {
        // This static flag outlives a scene. It is cleared before the load so that the new scene
        // cannot take it for a restart and skip the menu.
        GameManager::isRestart() = false;
        world().loadSceneNow("Gameplay");
        frames(1);
        // The switch was turned off on the AdsManager found earlier, so it is turned off again on
        // the one found after the load.
        withoutBoardVideos();
    }
    void placePiece() {
        board().PlaceRandomItem();
        frames(1);
    }
    void startGame() {
        // The piece has to come first: with an empty board Play is not shown and press() would
        // fail.
        placePiece();
        press("playBtn");
        ASSERT_EQ(game().GetGameState(), GameState::Playing);
    }
    // Into the revive offer, as a ball that gets past the cannon leads there.
    void startRevive() {
        startGame();
        // No frame is run after the offer opens, so the tests can count its frames from the very
        // start.
        game().Revive();
    }
    // The share of the cover still filled: 0.5 at half the time, 0 when it has run out.
    float cover() { return ui().reviveCoverImg->fillAmount; }
};

TEST_F(UIManagerTest, TheMenuAfterLaunchShowsTheTitleAndTheBoardButNoPlayYet) {
    frames(3);
    EXPECT_TRUE(shown(ui().gameName));
    EXPECT_TRUE(shown(ui().topInfo));
    EXPECT_TRUE(shown(ui().getWeaponBtn)) << "the board's draw button is found by the screen";
    for (auto [name, object] : {std::pair{"playBtn", ui().playBtn}, {"gameplayUI", ui().gameplayUI},
                                {"reviveUI", ui().reviveUI}, {"gameOverUI", ui().gameOverUI},
                                {"restartBtn", ui().restartBtn}})
        EXPECT_FALSE(shown(object)) << name;
    EXPECT_FALSE(shown(ui().bestScoreTxt));
    EXPECT_FALSE(shown(ui().shareImage));
}

TEST_F(UIManagerTest, PlayIsOfferedTheFrameAfterAPieceLiesInAnyCellAndNeverBefore) {
    struct Case {
        const char* name;
        std::function<void(GameController&)> place;
    };
    const Case cases[] = {
        {"a drawn piece", [](GameController& b) { b.PlaceRandomItem(); }},
        {"an object in the last cell",
         [](GameController& b) {
             // Takes the dictionary's last entry and gives that cell a bare child object, made
             // without the board's own methods. Play must therefore depend on what lies in a cell,
             // not on how it got there.
             Slot& last = *b.SlotDictionary().rbegin()->second;
             World::current().create("piece", &last.gameObject());
         }},
        {"a piece put in the first cell", [](GameController& b) { b.GetSlotById(0)->CreateItem("banzhuan_1", 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty board, and the piece of the case before would still be lying
        // there.
        reload();
        // Half a second of waiting shows that time alone does not bring the button.
        frames(30);
        EXPECT_FALSE(shown(ui().playBtn)) << "an empty board offers no game";
        c.place(board());
        // No frame has run since the piece was placed, so the button must still be hidden; the
        // single frame below brings it.
        EXPECT_FALSE(shown(ui().playBtn));
        frames(1);
        EXPECT_TRUE(shown(ui().playBtn));
    }
}

// Records what the Play button sends and the state change after it, in the order they arrive.
class Recorder : public IEventListener {
public:
    std::vector<std::string> heard;
    void OnEvent(const std::string& eventName, const EventData& data) override {
        // A null pointer means the event carried no text. It is recorded as "?", so unexpected
        // data shows up as a difference in the comparison.
        const std::string* text = eventString(data);
        heard.push_back(eventName + ":" + (text ? *text : "?"));
    }
};

TEST_F(UIManagerTest, PlayTellsThePreviewThenTheCannonThenStartsTheGameWithTheDisplay) {
    Recorder recorder;
    EventManager::RegisterEvent("WeaponViewCtrl", &recorder);
    EventManager::RegisterEvent("PlayerController", &recorder);
    // State changes go into the same list as the events, so a single comparison proves the order
    // across both.
    const auto token = GameManager::GameStateChanged.add(
        [&recorder](GameState s) { recorder.heard.push_back(std::string("state:") + gameStateName(s)); });

    startGame();
    GameManager::GameStateChanged.remove(token);
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"WeaponViewCtrl:None", "PlayerController:ConfigBullet", "state:Playing"}));
    EXPECT_EQ(game().BulletPrefabs().size(), 1u) << "the cannon fires the one piece on the board";
    EXPECT_TRUE(shown(ui().gameplayUI));
    for (auto [name, object] : {std::pair{"playBtn", ui().playBtn}, {"topInfo", ui().topInfo},
                                {"gameName", ui().gameName}, {"getWeaponBtn", ui().getWeaponBtn}})
        EXPECT_FALSE(shown(object)) << name;
    // The piece is still on the board, so another frame would bring Play back if the screen looked
    // at the cells alone and not at the game's state.
    frames(1);
    EXPECT_FALSE(shown(ui().playBtn)) << "not offered again during the game";
}

class UIManagerScript : public UIManagerTest {
protected:
    // Runs the script on this fixture's runtime. The result is empty on success, or else the
    // message naming the line that failed.
    std::string play(const std::string& text) {
        return test::playScript(*runtime, text);
    }
};

TEST_F(UIManagerScript, ThePressLineReachesPlayOnlyOnceItIsOffered) {
    EXPECT_EQ(play("press playBtn\n"), "line 1: no shown, usable button named playBtn");
    EXPECT_EQ(game().GetGameState(), GameState::Prepare);
    // The frame between the two presses is needed, since Play appears the frame after the piece is
    // drawn.
    EXPECT_EQ(play("press getWeaponBtn\nframes 1\npress playBtn\nframes 1\n"), "");
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
}

TEST_F(UIManagerTest, TheReviveCoverEmptiesOverTheTimeAllowedAndTheGameEndsTheFrameAfter) {
    for (const float allowed : {4.0f, 1.5f}) {
        SCOPED_TRACE(allowed);
        reload();
        // Set after the reload and before the offer opens, so that the count-down starts with this
        // time.
        game().reviveCountDownTime = allowed;
        startRevive();
        ASSERT_TRUE(shown(ui().reviveUI));
        // The half rounds to the nearest whole frame: 4 seconds are 240 steps, 1.5 seconds are 90.
        const int steps = int(allowed * 60 + 0.5f);  // the first step runs as the offer opens
        // With the step already taken at the opening, 119 more make 120 of 240, and the cover
        // stands at one half. The next 120 empty it exactly.
        frames(steps / 2 - 1);
        EXPECT_NEAR(cover(), 0.5f, 1e-4f);
        frames(steps / 2);
        EXPECT_FLOAT_EQ(cover(), 0);
        EXPECT_EQ(game().GetGameState(), GameState::Revive) << "still open with the cover empty";
        frames(1);
        EXPECT_EQ(game().GetGameState(), GameState::GameOver);
        EXPECT_FALSE(shown(ui().reviveUI));
    }
}

// The cases differ in how the offer is left; the checks after that are the same. A listener counts
// the changes to GameOver and notes when they come, and the sound count shows whether anything
// ended the game again.
TEST_F(UIManagerTest, EveryWayOutOfTheOfferEndsTheGameOnceAndShowsTheGameOverPanelHalfASecondLater) {
    struct Case {
        const char* name;
        float openFor;  // seconds the offer has been counting
        int taps;       // button presses, each with its sound
        std::function<void(UIManagerTest&)> leave;
        bool atOnce = true;  // the game ends in the frame of the tap
    };
    const Case cases[] = {
        {"skip", 1, 1, [](UIManagerTest& t) { t.press("skipBtn"); }},
        {"skip with a tenth of a second left", 3.9f, 1, [](UIManagerTest& t) { t.press("skipBtn"); }},
        {"skip tapped twice", 1, 2,
         [](UIManagerTest& t) {
             t.press("skipBtn");
             // This works because the offer is still on screen a frame after the first tap;
             // press() would fail on a hidden button.
             t.press("skipBtn");
         }},
        {"revive, with no video to show", 1, 1,
         [](UIManagerTest& t) {
             // With no video to fill the request, reviving cannot go ahead. The game then ends in
             // some later frame, hence the false below.
             nf::ad::AdNetworkHost::network()->setFill(nf::ad::AdFill::NoFill);
             t.press("reviveBtn");
         },
         false},
        {"the time runs out", 1, 0, [](UIManagerTest&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        startRevive();
        // At 60 frames a second, 3.9 seconds are 234 frames, just short of the end of the
        // count-down.
        frames(int(c.openFor * 60));
        // Balls caught by the offer have exploded by now; from here on only the screen makes sounds.
        const auto soundsBefore = runtime->audio.oneShotCount();
        int ends = 0;
        double endedAt = 0;
        const auto token = GameManager::GameStateChanged.add([&](GameState s) {
            // Other state changes pass through the same signal and must not be counted.
            if (s != GameState::GameOver) return;
            ++ends;
            endedAt = runtime->clock.gameTime;
        });
        c.leave(*this);
        // The count-down case and the revive case end the game later, so they are left to the loop
        // below.
        if (c.taps > 0 && c.atOnce) {
            EXPECT_EQ(game().GetGameState(), GameState::GameOver) << "at once";
        }
        // Gives up after five seconds of frames, so a game that never ends fails the checks
        // instead of hanging the test.
        for (int i = 0; i < 300 && game().GetGameState() != GameState::GameOver; ++i) frames(1);
        while (!shown(ui().gameOverUI) && runtime->clock.gameTime < endedAt + 1) frames(1);
        // Measured on the game clock from the state change. The panel must open on the first frame
        // at or past half a second, so the wait may exceed 0.5 by less than one frame; the 1e-6
        // allows for rounding.
        const double waited = runtime->clock.gameTime - endedAt;
        EXPECT_GE(waited, 0.5 - 1e-6);
        EXPECT_LT(waited, 0.5 + 1.0 / 60);
        // Long enough for a count-down left running to expire: an offer skipped after one second
        // would have about three seconds to go, and the second ending would be counted.
        frames(300);
        // The listener refers to variables of this loop pass, so it must be gone before they are.
        GameManager::GameStateChanged.remove(token);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(shown(ui().reviveUI));
        EXPECT_TRUE(shown(ui().gameOverUI));
        // One game-over sound and one button sound a tap: nothing ends the game a second time.
        EXPECT_EQ(runtime->audio.oneShotCount() - soundsBefore, std::uint64_t(1 + c.taps));
    }
}

TEST_F(UIManagerTest, TheGameOverPanelShowsTheBestScoreTheLastMomentAndRestart) {
    // Added before the game starts, so the panel has a best score to show.
    score().AddScore(42);
    startGame();
    // As a ball that gets past the cannon does: the capture, and the offer a frame later.
    ZuvedeviRarav::ShareManager::Instance->CreateScreenshot();
    frames(1);
    game().Revive();
    press("skipBtn");
    // Half a second is 30 frames; the extra one leaves room for the frame in which the panel
    // opens.
    frames(31);
    EXPECT_TRUE(shown(ui().gameOverUI));
    EXPECT_TRUE(shown(ui().bestScoreTxt));
    EXPECT_EQ(ui().bestScoreTxt->text(), "Best: 42");
    EXPECT_TRUE(shown(ui().shareImage));
    ASSERT_NE(ui().shareImage->texture, nullptr);
    EXPECT_EQ(ui().shareImage->texture->width(), 333) << "kept at the size the panel shows it";
    EXPECT_EQ(ui().shareImage->texture->height(), 592);
    EXPECT_TRUE(shown(ui().restartBtn));
    EXPECT_TRUE(shown(ui().menuBtn));
    // Compared with the live score rather than with 42, as this label shows the score of the game
    // just ended.
    EXPECT_EQ(ui().gameOverScoreTxt->text(), std::to_string(score().Score));
    for (auto [name, object] : {std::pair{"gameplayUI", ui().gameplayUI}, {"reviveUI", ui().reviveUI},
                                {"gameName", ui().gameName}, {"playBtn", ui().playBtn}})
        EXPECT_FALSE(shown(object)) << name;
}

TEST_F(UIManagerTest, RestartReloadsTheSceneStraightIntoPlayWithNoneOfTheMenu) {
    startRevive();
    press("skipBtn");
    frames(31);
    // Kept for its address alone: the restart destroys this screen, so it must not be used through
    // the pointer afterwards.
    const UIManager* before = &ui();
    press("restartBtn");
    // Nobody places a piece or presses Play in these frames, so the Playing state below comes from
    // the restart itself.
    frames(30);
    ASSERT_NE(&ui(), before) << "a new scene with a new screen";
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
    EXPECT_TRUE(shown(ui().gameplayUI));
    EXPECT_TRUE(shown(ui().bestScoreTxt));
    for (auto [name, object] : {std::pair{"playBtn", ui().playBtn}, {"topInfo", ui().topInfo},
                                {"gameName", ui().gameName}, {"reviveUI", ui().reviveUI},
                                {"gameOverUI", ui().gameOverUI}, {"getWeaponBtn", ui().getWeaponBtn}})
        EXPECT_FALSE(shown(object)) << name;
}

TEST_F(UIManagerTest, TheCountersShowTheServicesAndAnUnchangedOneIsNotDrawnAgain) {
    ItemsManager& items = *ItemsManager::Instance;
    CoinManager& coins = *CoinManager::Instance;
    struct Case {
        const char* name;
        // The functions are called while a case runs, so the label and the expected text are
        // looked up in the state that case has reached.
        std::function<void()> change;
        std::function<Ref<UiLabel>(UIManager&)> label;
        std::function<std::string()> expected;
    };
    // The rows run in order within one game and their effects add up. The second coins row removes
    // five more than are held, which must show as -5 and not stop at zero.
    const Case cases[] = {
        {"score", [this] { score().AddScore(7); }, [](UIManager& u) { return u.scoreTxt; },
         [this] { return std::to_string(score().Score); }},
        {"best score", [this] { score().AddScore(1000); }, [](UIManager& u) { return u.bestScoreTxt; },
         [this] { return "Best: " + std::to_string(score().BestScore); }},
        {"coins", [&coins] { coins.AddCoins(12); }, [](UIManager& u) { return u.coinsTxt; },
         [&coins] { return std::to_string(coins.Coins()); }},
        {"coins below zero", [&coins] { coins.RemoveCoins(coins.Coins() + 5); },
         [](UIManager& u) { return u.coinsTxt; }, [] { return std::string("-5"); }},
        {"missiles", [&items] { items.AddMissile(3); }, [](UIManager& u) { return u.missileTxt; },
         [&items] { return std::to_string(items.Missiles()); }},
        {"bombs", [&items] { items.AddBomb(2); }, [](UIManager& u) { return u.bombTxt; },
         [&items] { return std::to_string(items.Bombs()); }},
        {"lasers", [&items] { items.AddLaser(5); }, [](UIManager& u) { return u.laserTxt; },
         [&items] { return std::to_string(items.Lasers()); }},
    };
    startGame();
    silenceCannon();  // only the changes below may move the counters
    // Frames are really drawn here, so a needless redraw of a label would raise its rebuild count.
    runtime->renderer.setAlwaysDraw(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.label(ui())->text();
        c.change();
        frames(1);
        EXPECT_EQ(c.label(ui())->text(), c.expected());
        // If the change left the text as it was, the check above would prove nothing.
        EXPECT_NE(c.label(ui())->text(), before);
        // Taken after the changed text has had its frame; the ten idle frames that follow must add
        // nothing to it.
        const int rebuilds = c.label(ui())->rebuilds();
        frames(10);
        EXPECT_EQ(c.label(ui())->rebuilds(), rebuilds) << "written every frame, drawn anew only on a change";
    }
}

// 1920 pixels over 20 units make 96 pixels a unit, counted from the screen's middle: (270, 1440)
// gives (270 - 540) / 96 = -2.8125 and (1440 - 960) / 96 = 5. The camera's position is then added.
TEST_F(UIManagerTest, TheCoinIconsScreenPointIsTurnedIntoTheWorldByTheCamera) {
    struct Case {
        const char* name;
        Vec2 screen;
        Vec2 camera;
        Vec2 world;
    };
    // The camera shows 11.25 x 20 units of the 1080 x 1920 screen around its own position.
    const Case cases[] = {
        {"centre", {540, 960}, {0, 0}, {0, 0}},
        {"bottom left", {0, 0}, {0, 0}, {-5.625f, -10}},
        {"top right", {1080, 1920}, {0, 0}, {5.625f, 10}},
        {"a quarter in", {270, 1440}, {0, 0}, {-2.8125f, 5}},
        {"the camera moved", {540, 960}, {1, -2}, {1, -2}},
    };
    startGame();
    UiRect& icon = *ui().coinImgTrans;
    // Read before the loop moves the icon, so this is the place the scene itself gives it.
    const Vec2 shipped = ui().GetCoinImgWorldPos();
    EXPECT_LT(shipped.x, -4) << "coins fly to the top-left corner, where the icon is";
    EXPECT_GT(shipped.y, 8.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera::main()->transform().setPosition(c.camera);
        // With both anchors at zero the anchored position counts from the parent's bottom-left
        // corner, and the case's screen point can be used as it is.
        icon.anchorMin = icon.anchorMax = {0, 0};
        icon.setAnchoredPosition(c.screen);
        const Vec2 at = ui().GetCoinImgWorldPos();
        EXPECT_NEAR(at.x, c.world.x, 1e-4f);
        EXPECT_NEAR(at.y, c.world.y, 1e-4f);
    }
}

TEST_F(UIManagerTest, EachBoostUpButtonLaunchesItsWeaponFromTheCannonAndCountsTheStockDown) {
    struct Case {
        const char* button;
        std::function<Ref<BoostUpController>(GameManager&)> weapon;
        std::function<int(ItemsManager&)> stock;
        std::function<Ref<UiLabel>(UIManager&)> label;
        std::function<float(GameManager&)> speed;
    };
    const Case cases[] = {
        {"missileBtn", [](GameManager& g) { return g.missileControl; }, [](ItemsManager& i) { return i.Missiles(); },
         [](UIManager& u) { return u.missileTxt; }, [](GameManager& g) { return g.missileMovingSpeed; }},
        {"bombBtn", [](GameManager& g) { return g.bombControl; }, [](ItemsManager& i) { return i.Bombs(); },
         [](UIManager& u) { return u.bombTxt; }, [](GameManager& g) { return g.bombMovingSpeed; }},
        {"laserBtn", [](GameManager& g) { return g.laserControl; }, [](ItemsManager& i) { return i.Lasers(); },
         [](UIManager& u) { return u.laserTxt; }, [](GameManager& g) { return g.laserMovingSpeed; }},
    };
    startGame();
    ItemsManager& items = *ItemsManager::Instance;
    // Away from the middle, so a weapon launched from the origin would fail the check on x.
    const Vec2 cannon{2, -6};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Put back for each weapon, since the frames of the case before may have moved the cannon.
        PlayerController::Instance->transform().setPosition(cannon);
        const int stock = c.stock(items);
        // With nothing in stock there would be no launch to look at, so the case stops here.
        ASSERT_GE(stock, 1);
        EXPECT_EQ(c.label(ui())->text(), std::to_string(stock));
        press(c.button);
        GameObject& weapon = c.weapon(game())->gameObject();
        ASSERT_TRUE(weapon.activeSelf());
        // Straight up from the cannon, no more than this frame's flight away from it.
        const Vec2 at = weapon.transform().position();
        EXPECT_NEAR(at.x, cannon.x, 1e-4f);
        EXPECT_GT(at.y, cannon.y);
        // The bound is two steps of flight at 60 frames a second: a speed of 6 would allow 2 * 6 /
        // 60 = 0.2 units.
        EXPECT_LE(at.y, cannon.y + 2 * c.speed(game()) / 60 + 1e-4f);
        EXPECT_EQ(c.stock(items), stock - 1);
        // The stock has already fallen in the frame of the press; the label is given one more
        // frame to show it.
        frames(1);
        EXPECT_EQ(c.label(ui())->text(), std::to_string(stock - 1));
    }
}

TEST_F(UIManagerTest, ANewerScreenTakesOverAndTheOlderOneGoes) {
    UIManager& first = ui();
    // A handle turns empty when its object dies, so it can still be tested after the takeover,
    // when `first` can no longer be used.
    const ObjectHandle firstObject = first.gameObject().handle();
    // The count includes the first screen and whatever else listens. The takeover swaps one
    // screen's listener for the other's, and destroying the newer one must leave exactly one
    // fewer.
    const std::size_t listeners = GameManager::GameStateChanged.size();
    GameObject& second = world().create("second screen");
    // Adding the component is enough to trigger the takeover; no frame runs before the checks.
    UIManager& newer = second.addComponent<UIManager>();
    EXPECT_FALSE(firstObject) << "destroyed at once";
    EXPECT_EQ(UIManager::Instance.get(), &newer);
    world().destroyImmediate(second);
    EXPECT_FALSE(UIManager::Instance);
    EXPECT_EQ(GameManager::GameStateChanged.size(), listeners - 1) << "neither screen hears the game any more";
}

}  // namespace
}  // namespace nf
