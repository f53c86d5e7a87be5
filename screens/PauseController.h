// The pause: during play, Esc, P, the gamepad's Start or the pause button of the in-game display stop game time
// and show the pause panel with Resume and the sound toggle; the player leaving the game (the window losing
// focus or being minimised, the app going to the background) pauses too. Only Resume ends a pause.
//
// Guarantees:
// - Pausing is possible exactly while the game is playing and nothing covers the play field; the pause button
//   shows exactly then, so that its shortcut keys act only then.
// - Paused, nothing of the game moves or counts down; routines that wait in real time go on.
// - The screen that paused the game never leaves it paused behind it: destroyed, it resumes game time.
#pragma once
#include "core/StaticEvent.h"
#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "gameplay/GameState.h"

class PauseController : public nf::Behaviour<PauseController> {
public:
    // The screen's objects, set by the scene.
    nf::ObjectHandle pauseBtn;
    nf::ObjectHandle pauseUI;
    // The two faces of the panel's sound toggle (the screen's own ToggleSound), one shown at a time.
    nf::ObjectHandle soundOnBtn;
    nf::ObjectHandle soundOffBtn;

    bool CanPause() const;
    bool Paused() const;

    // Button handlers.
    void PauseBtn();
    void ResumeBtn();

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    bool runsWhilePaused() const override { return true; }

private:
    StaticEvent<GameState>::Token stateChanged_ = 0;
    bool pausedHere_ = false;
};
