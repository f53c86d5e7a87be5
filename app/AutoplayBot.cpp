#include "app/AutoplayBot.h"

#include <algorithm>

#include "core/SingleInstance.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MathUtil.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "gameplay/BallController.h"
#include "gameplay/GameManager.h"
#include "items/BoostUpController.h"
#include "items/ItemsManager.h"
#include "player/PlayerController.h"

namespace {

using Pointer = nf::PointerEvent::Kind;

void inject(Pointer kind, nf::Vec2 at) { nf::Input::current().inject({kind, at}); }


// Boost-ups start from the cannon and climb straight up, so one is worth launching only right under the ball.
constexpr float boostUpAim = 0.5f;
// A press that lands on the interface is tried again this much higher, up to the middle of the screen.
constexpr float gripStep = 240;

}  // namespace

void AutoplayBot::Set(nf::World& world, bool on) {
    if (AutoplayBot* bot = Instance.get()) {
        bot->setEnabled(on);
        return;
    }
    if (!on) return;
    nf::GameObject& o = world.create("AutoplayBot");
    world.dontDestroyOnLoad(o);
    o.addComponent<AutoplayBot>();
}

void AutoplayBot::awake() { Instance = this; }

void AutoplayBot::onDestroy() {
    ReleaseInstance(Instance, *this);
}

void AutoplayBot::onDisable() { Lift(); }

void AutoplayBot::update() {
    GameManager* game = GameManager::Instance.get();
    PlayerController* cannon = PlayerController::Instance.get();
    if (!game) {
        Lift();
        return;
    }
    if (game->GetGameState() != GameState::Playing || !cannon || cannon->GetPlayerState() != PlayerState::Living) {
        Lift();
        Menu(game->GetGameState());
        return;
    }
    Play(*game, *cannon);
}

// ---- playing -------------------------------------------------------------------------------------

void AutoplayBot::Play(GameManager& game, PlayerController& cannon) {
    const nf::Camera* camera = nf::Camera::main();
    if (!camera) return;
    const Urgent urgent = MostUrgentBall(game, cannon);
    if (urgent.ball) targetX_ = urgent.ball->transform().position().x;
    switch (finger_) {
        case Finger::Up:
            fingerAt_ = camera->worldToScreen(cannon.transform().position()) + grip_;
            inject(Pointer::Press, fingerAt_);
            finger_ = Finger::Pressing;
            held_ = &cannon;
            return;
        case Finger::Pressing:
            if (nf::Canvas::current().pressStartedOnUi()) {
                Lift();
                grip_.y = grip_.y + gripStep > nf::Screen::height / 2 ? 0 : grip_.y + gripStep;
                return;
            }
            finger_ = Finger::Down;
            break;
        case Finger::Down:
            if (held_.get() != &cannon) {
                Lift();
                return;
            }
            break;
    }
    // As low as it goes: the lower the cannon, the longer a ball is in its reach.
    Steer(cannon, {targetX_, cannon.limitBottom});
    if (urgent.ball && urgent.slack < boostUpSlack &&
        std::abs(urgent.ball->transform().position().x - cannon.transform().position().x) < boostUpAim)
        LaunchBoostUp(game, cannon);
}

// The cannon moves with the finger, so the finger goes where the cannon should be, offset by the grip.
void AutoplayBot::Steer(PlayerController& cannon, nf::Vec2 target) {
    const nf::Camera* camera = nf::Camera::main();
    target = {nf::within(target.x, cannon.limitLeft, cannon.limitRight), nf::within(target.y, cannon.limitBottom, cannon.limitTop)};
    nf::Vec2 step = camera->worldToScreen(target) + grip_ - fingerAt_;
    const float reach = fingerSpeed * nf::Time::deltaTime();
    if (step.length() > reach) step = step.normalized() * reach;
    if (step == nf::Vec2{}) return;
    fingerAt_ += step;
    inject(Pointer::Move, fingerAt_);
}

// The ball with the least time to spare: its time to reach the bottom line, less the time its number takes
// to shoot down at the straight shots of this many weapons and guns. Balls already below the cannon are lost.
AutoplayBot::Urgent AutoplayBot::MostUrgentBall(GameManager& game, const PlayerController& cannon) const {
    Urgent best;
    const float shots = float(std::max<std::size_t>(1, game.BulletPrefabs().size() * std::size_t(cannon.GetGunCount())));
    const float cannonY = cannon.transform().position().y;
    for (const nf::Ref<BallController>& ref : game.listBallControl()) {
        const BallController* ball = ref.get();
        if (!ball || !ball->gameObject().activeInHierarchy() || !ball->IsVisible()) continue;
        const float y = ball->transform().position().y;
        if (y < cannonY) continue;
        const float timeLeft = (y - cannon.limitBottom) / std::max(ball->fallingSpeed, 0.1f);
        const float slack = timeLeft - float(ball->ShownNumber()) * PlayerController::volleyInterval / shots;
        if (!best.ball || slack < best.slack) best = {ball, slack};
    }
    return best;
}

// Through the game screen's buttons, as a player would; straight to the game only where the screen has none.
void AutoplayBot::LaunchBoostUp(GameManager& game, const PlayerController& cannon) {
    ItemsManager* items = ItemsManager::Instance.get();
    if (!items || nf::Time::time() < nextBoostUp_) return;
    struct Kind {
        const char* button;
        int stock;
        const BoostUpController* weapon;
        void (GameManager::*launch)(nf::Vec2);
    };
    const Kind kinds[] = {
        {"missileBtn", items->Missiles(), game.missileControl.get(), &GameManager::CreateMissile},
        {"laserBtn", items->Lasers(), game.laserControl.get(), &GameManager::CreateLaser},
        {"bombBtn", items->Bombs(), game.bombControl.get(), &GameManager::CreateBomb},
    };
    for (const Kind& k : kinds) {
        if (k.stock < 1 || !k.weapon || k.weapon->gameObject().activeSelf()) continue;
        if (!Press(k.button)) {
            if (nf::World::current().findObject(k.button)) continue;
            (game.*k.launch)(cannon.transform().position());
        }
        nextBoostUp_ = nf::Time::time() + boostUpPause;
        return;
    }
}

// ---- between games -------------------------------------------------------------------------------

// On the menu: Play, or first a weapon for the board if it has none; after a game over: Restart.
void AutoplayBot::Menu(GameState state) {
    if (menuWait_ > 0) {
        --menuWait_;
        return;
    }
    bool pressed = false;
    if (state == GameState::Prepare) pressed = Press("playBtn") || Press("getWeaponBtn");
    if (state == GameState::GameOver) pressed = Press("restartBtn");
    if (pressed) menuWait_ = menuPause;
}

bool AutoplayBot::Press(const char* button) {
    nf::Canvas& canvas = nf::Canvas::current();
    nf::UiButton* b = canvas.findButton(button);
    if (b) canvas.click(*b);
    return b != nullptr;
}

void AutoplayBot::Lift() {
    if (finger_ != Finger::Up) inject(Pointer::Release, fingerAt_);
    finger_ = Finger::Up;
    held_ = {};
}
