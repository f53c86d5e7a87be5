/*
 * Drives one pooled ball from spawn to explosion. MoveBall starts the MoveDown routine, which
 * lowers the ball frame by frame while trigger contacts count down the number on its label.
 * DisableObject ends the ball's turn by deactivating the object, a state MoveDown tests before
 * moving it again. A ball that gets past the cannon goes through SetGameOver, which changes the
 * game state that the other balls' routines watch.
 */
#include "gameplay/BallController.h"

#include <algorithm>
#include <charconv>

#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "gameplay/GameManager.h"
#include "gameplay/Cannon.h"
#include "services/ScoreManager.h"
#include "services/SoundManager.h"
#include "ads/ShareManager.h"

using ZuvedeviRarav::ScoreManager;
using ZuvedeviRarav::ShareManager;
using ZuvedeviRarav::SoundManager;

void BallController::awake() { numberText_ = gameObject().getComponentInChildren<nf::TextLabel>(true); }

void BallController::MoveBall() {
    if (!spRender) spRender = getComponent<nf::SpriteRenderer>();
    explodedByContactInFrame_ = 0;
    Show(number);
    startRoutine(MoveDown());
}

// The limit doubles from 1: number 1 gives 0, 2 gives 1, 3 and 4 give 2, 5 to 8 give 3. Above 128
// the index stays at 8.
std::size_t BallController::ColorIndexFor(int number) {
    std::size_t i = 0;
    for (int limit = 1; number > limit && i < 8; limit *= 2) ++i;
    return i;
}

void BallController::Show(int n) {
    if (numberText_) numberText_->setNumber(n);
    GameManager* game = requiredInstance(GameManager::Instance);
    // With fewer colours than indices, the toughest balls share the last one. An empty list is
    // ruled out first because size() - 1 would wrap round.
    if (spRender && game && !game->ballColors.empty())
        spRender->color = game->ballColors[std::min(ColorIndexFor(n), game->ballColors.size() - 1)];
}

float BallController::HalfHeight() const { return spRender ? spRender->bounds().height / 2 : 0; }

nf::Routine BallController::MoveDown() {
    for (;;) {
        GameManager* game = requiredInstance(GameManager::Instance);
        if (!game || game->GetGameState() != GameState::Playing) {
            DisableObject();
            co_return;
        }
        nf::Vec2 at = transform().position();
        float h = HalfHeight();
        if (!isVisible) {
            if (nf::Camera* camera = nf::Camera::main(); camera && camera->worldToViewport({at.x, at.y - h}).y < 1)
                isVisible = true;
        }
        // No cannon (a miswired scene), no line to get past.
        const Cannon* cannon = requiredInstance(Published<Cannon>::get());
        // With h at 0.5 and the line at -4, this waits until the centre is below -5, when the
        // whole ball is under the line.
        if (cannon && at.y + 2 * h < cannon->BottomLine()) {
            startRoutine(SetGameOver());
            co_return;
        }
        if (!gameObject().activeSelf()) co_return;
        transform().setPosition({at.x, at.y - fallingSpeed * nf::Time::deltaTime()});
        co_await nf::nextFrame();
    }
}

nf::Routine BallController::SetGameOver() {
    // The picture is requested while the game is still in its old state; the frame's wait puts the
    // change to Revive after it.
    if (ShareManager* share = requiredInstance(ShareManager::Instance)) share->CreateScreenshot();
    co_await nf::nextFrame();
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->Revive();
    DisableObject();
}

int BallController::ShownNumber() const {
    if (!numberText_) return number;
    const std::string& text = numberText_->text();
    int n = number;
    // from_chars leaves n untouched when the text does not start with a number, so an unreadable
    // label falls back to the starting number.
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

bool BallController::WasVisibleWhenContactsBegan() const {
    return isVisible || (explodedByContactInFrame_ != 0 && explodedByContactInFrame_ == nf::Time::frameCount());
}

void BallController::onTriggerEnter(nf::Collider& other) {
    if (!isVisible) return;
    GameManager* game = requiredInstance(GameManager::Instance);
    const nf::GameObject& hit = other.gameObject();
    if (hit.compareTag("Bullet")) {
        int n = ShownNumber();
        if (n != 1) {
            float v = transform().localScale().x - scaleDownFactor;
            if (game && v < game->minBallScale) v = game->minBallScale;
            transform().setLocalScale({v, v});
            Show(n - 1);
            if (ScoreManager* score = requiredInstance(ScoreManager::Instance)) score->AddScore(1);
            return;
        }
    } else if (!hit.compareTag("Destroy")) {
        return;
    }
    nf::Vec2 at = transform().position();
    // Recorded before DisableObject clears isVisible, so that a bullet hearing this same contact
    // second still counts the ball as visible.
    explodedByContactInFrame_ = nf::Time::frameCount();
    DisableObject();
    if (game) game->CreateBoostUp(at);
}

void BallController::DisableObject() {
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->ballExplore);
    if (GameManager* game = requiredInstance(GameManager::Instance)) game->PlayBallExplode(transform().position());
    gameObject().setActive(false);
    isVisible = false;
}
