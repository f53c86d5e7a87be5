// Plays the game through the pointer for tests, soak runs and benchmarks: one finger that keeps the cannon under
// the most urgent ball, launches boost-ups when balls get low, and starts the next game from the menu.
#pragma once
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Vec2.h"
#include "gameplay/GameState.h"

class BallController;
class GameManager;
class PlayerController;

namespace nf {
class World;
}

class AutoplayBot : public nf::Behaviour<AutoplayBot> {
public:
    static inline nf::Ref<AutoplayBot> Instance;

    // Turns the bot on, on an object of its own that outlives scene loads, or off, lifting its finger.
    static void Set(nf::World& world, bool on);

    // As quick as a hand, no quicker: screen pixels per second.
    static constexpr float fingerSpeed = 2400;
    // A ball with less time to spare than this before it gets past, seconds, calls for a boost-up.
    static constexpr float boostUpSlack = 0.8f;
    // Seconds between launches, so that one urgent ball does not use up the whole stock.
    static constexpr float boostUpPause = 2;
    // Frames between presses on the menus, so that each press is seen before the next.
    static constexpr int menuPause = 30;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    enum class Finger { Up, Pressing, Down };
    struct Urgent {
        const BallController* ball = nullptr;
        float slack = 0;  // seconds to spare once its number has been shot down
    };

    void Play(GameManager& game, PlayerController& cannon);
    void Steer(PlayerController& cannon, nf::Vec2 target);
    void Menu(GameState state);
    void LaunchBoostUp(GameManager& game, const PlayerController& cannon);
    bool Press(const char* button);
    void Lift();
    Urgent MostUrgentBall(GameManager& game, const PlayerController& cannon) const;

    Finger finger_ = Finger::Up;
    nf::Vec2 fingerAt_;  // screen pixels
    // Where the finger holds the cannon, from the cannon's centre in screen pixels: raised if a press there
    // would land on the interface.
    nf::Vec2 grip_;
    nf::Ref<PlayerController> held_;
    float targetX_ = 0;
    float nextBoostUp_ = 0;  // game time
    int menuWait_ = 0;
};
