#include "screens/PauseController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "gameplay/GameManager.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::SoundManager;

namespace {
void show(nf::ObjectHandle object, bool shown) {
    if (nf::GameObject* o = object.get()) o->setActive(shown);
}
}  // namespace

bool PauseController::Paused() const { return pausedHere_ && nf::Time::paused(); }

// While an ad is on screen there is nothing to pause: it takes every press, and the game goes on as it decides.
bool PauseController::CanPause() const {
    const GameManager* game = GameManager::Instance.get();
    return game && game->GetGameState() == GameState::Playing && !Paused() && !nf::Canvas::current().modalShown();
}

void PauseController::PauseBtn() {
    if (!CanPause()) return;
    nf::Time::setPaused(true);
    pausedHere_ = true;
    show(pauseBtn, false);
    show(pauseUI, true);
    ShowSoundFaces();
}

void PauseController::ResumeBtn() {
    if (!Paused()) return;
    nf::Time::setPaused(false);
    pausedHere_ = false;
    show(pauseUI, false);
    show(pauseBtn, true);
}

void PauseController::ToggleSound() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->ToggleMute();
    ShowSoundFaces();
}

void PauseController::ShowSoundFaces() {
    const SoundManager* sound = SoundManager::Instance.get();
    const bool muted = sound && sound->IsMuted();
    show(soundOnBtn, !muted);
    show(soundOffBtn, muted);
}

void PauseController::onEnable() {
    show(pauseBtn, CanPause());
    stateChanged_ = GameManager::GameStateChanged.add([this](GameState s) { show(pauseBtn, s == GameState::Playing); });
}

void PauseController::onDisable() {
    GameManager::GameStateChanged.remove(stateChanged_);
    stateChanged_ = 0;
}

void PauseController::update() {
    if (nf::Runtime::current().leftThisFrame()) PauseBtn();
    // The sound may change while paused by another way than the panel's toggle (the M key).
    if (Paused()) ShowSoundFaces();
}

// A scene load takes the panel away with its Resume; the game that quits needs no clock any more.
void PauseController::onDestroy() {
    const nf::World* world = nf::World::currentOrNull();
    if (pausedHere_ && world && !world->quitting()) nf::Time::setPaused(false);
}
