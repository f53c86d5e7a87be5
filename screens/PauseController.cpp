#include "screens/PauseController.h"

#include "core/Miswired.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "gameplay/GameManager.h"
#include "screens/ScreenObjects.h"

using screen::show;

bool PauseController::Paused() const { return pausedHere_ && nf::Time::heldBy(nf::TimeHold::Pause); }

// While an ad is on screen there is nothing to pause: it takes every press and holds game time itself.
bool PauseController::CanPause() const {
    const GameManager* game = requiredInstance(GameManager::Instance);
    return game && game->GetGameState() == GameState::Playing && !Paused() && !nf::Canvas::current().modalShown();
}

void PauseController::PauseBtn() {
    if (!CanPause()) return;
    nf::Time::hold(nf::TimeHold::Pause, true);
    pausedHere_ = true;
    show(pauseBtn, "PauseController.pauseBtn", false);
    show(pauseUI, "PauseController.pauseUI", true);
    screen::showSoundFaces(soundOnBtn, "PauseController.soundOnBtn", soundOffBtn, "PauseController.soundOffBtn");
}

void PauseController::ResumeBtn() {
    if (!Paused()) return;
    nf::Time::hold(nf::TimeHold::Pause, false);
    pausedHere_ = false;
    show(pauseUI, "PauseController.pauseUI", false);
    show(pauseBtn, "PauseController.pauseBtn", true);
}


void PauseController::onEnable() {
    // Enabled as the scene adds it, before its button is wired: nothing to show yet then.
    if (nf::GameObject* button = pauseBtn.get()) button->setActive(CanPause());
    stateChanged_ = GameManager::GameStateChanged.add(
        [this](GameState s) { show(pauseBtn, "PauseController.pauseBtn", s == GameState::Playing); });
}

void PauseController::onDisable() {
    GameManager::GameStateChanged.remove(stateChanged_);
    stateChanged_ = 0;
}

void PauseController::update() {
    if (nf::Runtime::current().leftThisFrame()) PauseBtn();
    // The panel's toggle or the M key may change the sound while paused.
    if (Paused())
        screen::showSoundFaces(soundOnBtn, "PauseController.soundOnBtn", soundOffBtn, "PauseController.soundOffBtn");
}

// A scene load takes the panel away with its Resume; the game that quits needs no clock any more.
void PauseController::onDestroy() {
    const nf::World* world = nf::World::currentOrNull();
    if (pausedHere_ && world && !world->quitting()) nf::Time::hold(nf::TimeHold::Pause, false);
}
