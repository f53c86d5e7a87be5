/*
 * Runs a game as a state machine with coroutines that live only while the state is Playing. Setup
 * goes from awake, which gives the pools their templates, through start to PrepareGame, which
 * fills them; PlayingGame then starts the spawning and speed-ramp routines. Objects are borrowed
 * by activating an inactive pool member and come back when something deactivates them, so there is
 * no explicit return call here. The current falling speed is shared: spawns and drops copy it, and
 * the ramp rewrites it on objects already active.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <cmath>

#include "core/SingleInstance.h"
#include "ads/ShareManager.h"
#include "core/EventManager.h"
#include "core/Miswired.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/Physics.h"
#include "engine/ScreenCapture.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "gameplay/Cannon.h"
#include "items/BoostUpController.h"
#include "items/ItemController.h"
#include "services/DataController.h"
#include "services/ScoreManager.h"
#include "services/SoundManager.h"

using ZuvedeviRarav::ScoreManager;
using ZuvedeviRarav::ShareManager;
using ZuvedeviRarav::SoundManager;

// ---- lifecycle -----------------------------------------------------------------------------------

void GameManager::awake() {
    ClaimInstance(Instance, *this, InstancePolicy::NewerReplacesOlder);
    Published<ItemGame>::publish(*this, gameObject());
    EventManager::Init();
    // The templates must be in place before PrepareGame reserves objects from these pools. The
    // bullet pool gets none, because it mixes the bullets of several weapons and is told the
    // template with each build.
    balls_.prefab = ballPrefab;
    bulletExplodes_.prefab = bulletExplodePrefab;
    ballExplodes_.prefab = ballExplodeParticlePrefab;
    coins_.prefab = coinPrefab;
    hiddenGunsItems_.prefab = hiddenGunsItemPrefab;
    missileItems_.prefab = missileItemPrefab;
    bombItems_.prefab = bombItemPrefab;
    laserItems_.prefab = laserItemPrefab;
}

void GameManager::start() {
    nf::Time::setTargetFrameRate(60);
    // The score is cleared here and not in PlayingGame, which also runs when a revived game goes
    // on and must keep its points.
    if (ScoreManager* score = requiredInstance(ScoreManager::Instance)) score->Reset();
    PrepareGame();
}

void GameManager::onDestroy() {
    ReleaseInstance(Instance, *this);
}

// ---- states --------------------------------------------------------------------------------------

void GameManager::SetGameState(GameState state) {
    // Setting the same state again raises no event. On a change the field is written before the
    // event, so a listener that asks for the state sees the new one.
    if (state == gameState) return;
    gameState = state;
    GameStateChanged.raise(state);
}

void GameManager::PrepareGame() {
    SetGameState(GameState::Prepare);
    // A listener of the event may have set another state; this makes Prepare hold for the rest of
    // the setup.
    gameState = GameState::Prepare;
    isContinue = false;
    // Speed and ramp count are reset together. If only the speed were, the multiples already
    // counted would never raise it again in the new game.
    currentBallFallingSpeed = originalBallFallingSpeed;
    rampMultiplesApplied = 0;

    float r = 0;
    if (ballPrefab)
        if (auto* c = ballPrefab->getComponent<nf::CircleCollider>()) r = c->radius;
    if (nf::Camera* camera = nf::Camera::main()) {
        // The spawn band keeps whole balls inside the side edges and half a unit above the top.
        // With a radius of 0.25, a left edge at -3, a right edge at 3 and a top at 5, x runs from
        // -2.75 to 2.75 and y is 5.75.
        nf::Vec2 topLeft = camera->viewportToWorld({0, 1});
        leftPoint = topLeft.x + r;
        rightPoint = camera->viewportToWorld({1, 1}).x - r;
        yPos = topLeft.y + r + 0.5f;
    }

    nf::World& world = nf::World::current();
    // Yields an empty reference when the template is not set, so that weapon's control stays
    // empty.
    auto make = [&](const nf::GameObject* prefab) -> nf::Ref<BoostUpController> {
        if (!required(prefab, "a boost-up weapon template of the GameManager")) return {};
        nf::GameObject& clone = world.instantiate(*prefab, nf::Vec2{0, 0}, 0);
        clone.setActive(false);
        return clone.getComponent<BoostUpController>();
    };
    balls_.Reserve(std::size_t(ballsAtOnce));
    bulletExplodes_.Reserve(std::size_t(hitEffectsAtOnce));
    ballExplodes_.Reserve(std::size_t(ballEffectsAtOnce));
    coins_.Reserve(std::size_t(coinsAtOnce));
    hiddenGunsItems_.Reserve(std::size_t(hiddenGunsItemsAtOnce));
    for (auto* pool : {&missileItems_, &bombItems_, &laserItems_}) pool->Reserve(std::size_t(boostUpItemsAtOnce));

    missileControl = make(missilePrefab);
    bombControl = make(bombPrefab);
    laserControl = make(laserPrefab);

    // Comes last because playing starts at once and draws on the spawn band and pools set up
    // above.
    if (isRestart()) PlayingGame();
}

// Serves both a fresh game and a continued one, so it resets neither speed nor ramp. The state
// must be Playing before the two routines start, since their loops end in any other state.
void GameManager::PlayingGame() {
    SetGameState(GameState::Playing);
    gameState = GameState::Playing;
    std::vector<nf::ObjectHandle>& kept = lastGameWeapons();
    kept.clear();
    for (const nf::GameObject* weapon : bulletPrefabs)
        if (weapon) kept.push_back(weapon->handle());
    ReserveBullets();
    startRoutine(CreateBalls());
    startRoutine(IncreaseBallFallingSpeed());
}

void GameManager::Revive() {
    SetGameState(GameState::Revive);
    gameState = GameState::Revive;
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->gameOver, true, 1);
}

void GameManager::GameOver() {
    SetGameState(GameState::GameOver);
    gameState = GameState::GameOver;
    // Kept in the session, not in this object, so that the next load of the scene finds it and
    // skips the menu.
    isRestart() = true;
    if (SoundManager* sound = requiredInstance(SoundManager::Instance)) sound->PlaySound(sound->gameOver, true, 1);
}

// Goes round PrepareGame, so the game resumes with the falling speed and ramp count it had
// reached.
void GameManager::SetContinueGame() {
    isContinue = true;
    PlayingGame();
}

void GameManager::LoadScene(const std::string& sceneName, float delay) { startRoutine(LoadingScene(sceneName, delay)); }

// The name is taken by value because the routine outlives the call: a reference could dangle by
// the time the delay is over.
nf::Routine GameManager::LoadingScene(std::string sceneName, float delay) {
    co_await nf::seconds(delay);
    nf::World::current().loadScene(sceneName);
}

std::shared_ptr<const nf::Texture> GameManager::LoadedScrenshot() const {
    ShareManager* share = requiredInstance(ShareManager::Instance);
    if (!share || share->ScreenshotPath().empty()) {
        nf::Log::warn("no screenshot has been taken yet");
        return nullptr;
    }
    // A path alone does not prove there is a picture to show, so the copy in memory is tested
    // separately.
    std::shared_ptr<const nf::Texture> kept = nf::ScreenCapture::current().keptPicture();
    if (!kept) nf::Log::warn("the screenshot was not kept in memory");
    return kept;
}

// ---- ball waves ----------------------------------------------------------------------------------

bool GameManager::SpotTaken(nf::Vec2 at, float radius) const {
    return nf::Physics::current().overlapCircle(at, radius, nf::Layers::mask("Overlap")) != nullptr;
}

// Ranges are half-open, so a value equal to MaxScale belongs to the next row. If rows overlap, the
// last match wins; if none matches, the ball keeps the number it had.
void GameManager::ChooseNumber(BallController& ball, float spawnValue) {
    for (const BallNumberConfig& row : ballNumberConfig)
        if (row.MinScale <= spawnValue && spawnValue < row.MaxScale)
            ball.number = nf::random().range(row.MinNumber, row.MaxNumber);
}

// Starts at most one object per frame, and holds the next one back while the current one looks for
// a free spot. That wait is what spaces the objects out: a crowded band stops spawning until
// earlier ones have fallen clear.
nf::Routine GameManager::CreateBalls() {
    nf::Random& random = nf::random();
    while (gameState == GameState::Playing) {
        float x = random.range(leftPoint, rightPoint);
        float u = random.value();
        // One draw decides between coin and ball: at 0.1, about one spawn in ten is a coin.
        if (u <= coinFequency) {
            ItemController* coin = GetCoinItem();
            if (coin) {
                auto* c = coin->getComponent<nf::CircleCollider>();
                coin->transform().setPosition({x, yPos});
                coin->fallingSpeed = currentBallFallingSpeed;
                coin->gameObject().setActive(true);
                // The object is already active at its spot, so its own collider is switched off to
                // keep the overlap query from finding it and waiting for ever.
                if (c) c->setEnabled(false);
                while (c && SpotTaken(coin->transform().position(), c->radius)) {
                    co_await nf::nextFrame();
                    coin->transform().setPosition({random.range(leftPoint, rightPoint), yPos});
                }
                if (c) c->setEnabled(true);
                coin->MoveDown();
            }
        } else if (BallController* ball = GetBallControl()) {
            float s = random.range(minBallScale, 1.0f);
            auto* c = ball->getComponent<nf::CircleCollider>();
            ball->transform().setPosition({x, yPos});
            ball->fallingSpeed = currentBallFallingSpeed;
            ChooseNumber(*ball, s);
            ball->gameObject().setActive(true);
            // Off during the search for the same reason as the coin's. Without a circle collider
            // there is no radius to test, and the ball starts where it was put.
            if (c) c->setEnabled(false);
            while (c && SpotTaken(ball->transform().position(), c->radius)) {
                co_await nf::nextFrame();
                float retryX = random.range(leftPoint, rightPoint);
                // Each retry draws a new value as well as a new place, so the number is chosen
                // again too.
                s = random.range(minBallScale, 1.0f);
                ball->transform().setPosition({retryX, yPos});
                ChooseNumber(*ball, s);
            }
            if (c) c->setEnabled(true);
            // The number must be settled by now, because MoveBall writes it on the label. If the
            // game stopped during the wait, MoveDown finds it no longer Playing and disables the
            // ball.
            ball->MoveBall();
        }
        co_await nf::nextFrame();
    }
}

// ---- difficulty ramp -----------------------------------------------------------------------------

void GameManager::RaiseFallingSpeed() {
    currentBallFallingSpeed += ballFallingSpeedIncreaseFactor;
    // Balls still waiting for a free spot are active too, so a raise during their wait reaches
    // them. Inactive ones are skipped, as they get the current speed when next spawned.
    for (auto& ref : balls_.list())
        if (BallController* ball = ref.get(); ball && ball->gameObject().activeSelf()) ball->fallingSpeed = currentBallFallingSpeed;
    for (auto* pool : {&coins_, &hiddenGunsItems_, &missileItems_, &bombItems_, &laserItems_})
        for (auto& ref : pool->list())
            if (ItemController* item = ref.get(); item && item->gameObject().activeInHierarchy())
                item->fallingSpeed = currentBallFallingSpeed;
}

nf::Routine GameManager::IncreaseBallFallingSpeed() {
    while (gameState == GameState::Playing) {
        // A raise can overshoot: from 1.5 in steps of 1, the fourteenth gives 15.5, which is cut
        // to a maximum of 15 on the next pass, and the ramp ends.
        if (currentBallFallingSpeed >= maxBallFallingSpeed) {
            currentBallFallingSpeed = maxBallFallingSpeed;
            co_return;
        }
        ScoreManager* score = requiredInstance(ScoreManager::Instance);
        int s = score ? score->Score : 0;
        // Once per multiple of the period the score reaches, however long it stays there.
        if (scoreToIncreaseBallFallingSpeed > 0 && s > 0) {
            // With a period of 500, a score of 1200 has reached 2 multiples. If only one was
            // applied, the loop adds one raise; a jump over several multiples gets them all in the
            // same frame.
            int reached = s / scoreToIncreaseBallFallingSpeed;
            while (rampMultiplesApplied < reached) {
                ++rampMultiplesApplied;
                RaiseFallingSpeed();
            }
        }
        co_await nf::nextFrame();
    }
}

// ---- pools ---------------------------------------------------------------------------------------

BallController* GameManager::GetBallControl() { return balls_.Get(); }
nf::ParticleSystem* GameManager::GetBulletExplode() { return bulletExplodes_.Get(); }
nf::ParticleSystem* GameManager::GetBallExplodeParticle() { return ballExplodes_.Get(); }
ItemController* GameManager::GetCoinItem() { return coins_.Get(); }
ItemController* GameManager::GetHiddenGunsItem() { return hiddenGunsItems_.Get(); }
ItemController* GameManager::GetMissileItem() { return missileItems_.Get(); }
ItemController* GameManager::GetBombItem() { return bombItems_.Get(); }
ItemController* GameManager::GetLaserItem() { return laserItems_.Get(); }

// Only a free bullet of the same weapon is reused, so a volley always looks like the weapons that fired it.
BulletController* GameManager::GetBulletControl(int bulletIndex) {
    if (bulletIndex < 0 || std::size_t(bulletIndex) >= bulletPrefabs.size() || !bulletPrefabs[bulletIndex]) {
        nf::Log::dev("no bullet template " + std::to_string(bulletIndex) + ": nothing fired");
        return nullptr;
    }
    // The template pointer is the weapon's identity: it is compared with madeFrom, so two indices
    // holding the same template share their free bullets.
    const nf::GameObject* prefab = bulletPrefabs[bulletIndex];
    for (std::size_t i = 0; i < bullets_.list().size(); ++i)
        if (BulletController* b = bullets_.list()[i].get(); b && b->madeFrom == prefab && !b->gameObject().activeSelf()) {
            nf::Log::dev("找到.");
            return bullets_.HandOut(i);
        }
    nf::Log::dev("新建.");
    BulletController* b = bullets_.Grow(prefab);
    // Without this mark the bullet would never match the search above, and each later shot would
    // build another.
    if (b) b->madeFrom = prefab;
    return b;
}

// The weapons are known once a game starts (the board's pieces, or the last game's on a restart, which starts
// with the scene), so their bullets are built then.
void GameManager::ReserveBullets() {
    // The wanted total grows with each repeat of a template. With 10 per weapon and the list A, B,
    // A, the first A asks for 10, B for 10, and the second A for 20, so it builds 10 more.
    for (auto weapon = bulletPrefabs.begin(); weapon != bulletPrefabs.end(); ++weapon) {
        const nf::GameObject* prefab = *weapon;
        if (!prefab) continue;
        // Pieces of the same level fire the same bullets, each their own share.
        const int want = bulletsPerWeaponAtOnce * int(std::count(bulletPrefabs.begin(), weapon + 1, prefab));
        // Bullets in flight count as well as free ones, so calling this again for a continued game
        // builds only what is lacking.
        int have = 0;
        for (auto& ref : bullets_.list())
            if (const BulletController* b = ref.get(); b && b->madeFrom == prefab) ++have;
        for (; have < want; ++have)
            if (BulletController* b = bullets_.BuildAhead(prefab)) b->madeFrom = prefab;
            else break;
    }
}

// ---- bullets and effects -------------------------------------------------------------------------

void GameManager::FireBullet(int bulletIndex, nf::Vec2 position, nf::Vec2 movingDirection) {
    BulletController* bullet = GetBulletControl(bulletIndex);
    if (!bullet) return;
    // Place, direction and speed are set while the bullet is inactive, so it never appears with
    // the values of its previous flight.
    bullet->transform().setPosition(position);
    bullet->movingDirection = movingDirection;
    bullet->movingSpeed = DataController::GetBulletSpeed();
    bullet->gameObject().setActive(true);
    bullet->MoveBullet();
}

float GameManager::BoostUpSpeed(BoostUpType type) const {
    switch (type) {
        case BoostUpType::MISSILE: return missileMovingSpeed;
        case BoostUpType::BOMB: return bombMovingSpeed;
        case BoostUpType::LASER: return laserMovingSpeed;
    }
    return 0;
}

std::optional<float> GameManager::BottomLine() const {
    const Cannon* cannon = requiredInstance(Published<Cannon>::get());
    // No cannon gives an empty result instead of a made-up height, so the caller can tell that
    // there is no line.
    return cannon ? std::optional<float>(cannon->BottomLine()) : std::nullopt;
}

nf::Routine GameManager::PlayEffectFor(nf::Ref<nf::ParticleSystem> effect) {
    effect->play();
    // The effect is held as a Ref and tested again after the wait, since it may have been
    // destroyed meanwhile. Deactivating it makes it free for the pool.
    co_await nf::seconds(effect->settings.startLifetimeMultiplier);
    if (effect) effect->gameObject().setActive(false);
}

void GameManager::PlayBulletExplore(nf::Vec2 position, nf::Vec2 lookdir) {
    nf::ParticleSystem* effect = GetBulletExplode();
    if (!effect) return;
    effect->transform().setPosition(position);
    // Needed because atan2(0, -0.0) is 180 degrees, not 0, so a zero direction would turn the
    // effect upside down.
    bool still = lookdir.x == 0 && lookdir.y == 0;
    // The angle is measured from straight down: (0, -1) gives 0, (1, 0) gives 90 and (0, 1) gives
    // 180 degrees.
    effect->transform().setRotation(still ? 0 : nf::toDegrees(std::atan2(lookdir.x, -lookdir.y)));
    effect->gameObject().setActive(true);
    startRoutine(PlayEffectFor(effect));
}

void GameManager::PlayBallExplode(nf::Vec2 position) {
    nf::ParticleSystem* effect = GetBallExplodeParticle();
    if (!effect) return;
    effect->gameObject().setActive(true);
    effect->transform().setPosition(position);
    startRoutine(PlayEffectFor(effect));
}

// ---- drops ---------------------------------------------------------------------------------------

void GameManager::CreateBoostUp(nf::Vec2 pos) {
    // The boost-up draw is made only when the hidden-guns draw fails. With frequencies of 0.1 and
    // 0.2, a tenth of the balls drop guns and 0.9 * 0.2, or 18 in 100, drop a boost-up.
    nf::Random& random = nf::random();
    ItemController* item = nullptr;
    if (random.value() <= hiddenGunsFrequency) {
        item = GetHiddenGunsItem();
    } else {
        if (random.value() > boostUpFrequency) return;
        float r3 = random.value();
        // Splits the drops into 50% missiles, 30% bombs and 20% lasers; a draw of 0.65, for
        // example, gives a bomb.
        item = r3 < 0.5f ? GetMissileItem() : r3 < 0.8f ? GetBombItem() : GetLaserItem();
    }
    if (!item) return;
    item->transform().setPosition(pos);
    // The drop starts at the speed of the balls around it, and later raises reach it through its
    // pool while it is active.
    item->fallingSpeed = currentBallFallingSpeed;
    item->gameObject().setActive(true);
    item->MoveDown();
}
