/*
 * Drives the real "Gameplay" scene frame by frame and checks its rules for waves, hits, score,
 * falling speed, bullet pools and game states. Most tests that need a quiet field first call
 * playWithoutWaves(), then place a ball with ballAt() and fire at it with flight() or shoot(). A
 * hit is recognised by the number of hit sounds still playing, so shots that follow each other
 * need enough frames between them for the sound to end. Positions are compared within one bullet
 * step, 40.8 / 60 = 0.68 units.
 */
#include <cmath>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/ParticleSystem.h"
#include "engine/TextLabel.h"
#include "gameplay/BallController.h"
#include "gameplay/BulletController.h"
#include "items/BoostUpController.h"
#include "items/ItemController.h"
#include "player/PlayerController.h"
#include "services/SoundManager.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

class Gameplay : public test::GameplayTest {
protected:
    // A ball that is already on screen, falling, with its number showing.
    BallController& ballAt(Vec2 at, int number) {
        // Taken from the game's own pool, so it may have been used before; number, place and speed
        // are therefore all set before it is made active.
        BallController* ball = game().GetBallControl();
        ball->number = number;
        ball->transform().setPosition(at);
        // Holds the ball in place while shots are on their way; a test about falling sets its own
        // speed afterwards.
        ball->fallingSpeed = 0;
        ball->gameObject().setActive(true);
        ball->MoveBall();
        return *ball;
    }
    // Fires one bullet and lets it fly until it is gone; returns the frames it flew.
    int shoot(Vec2 from, Vec2 direction, int bulletIndex = 0) { return flight(from, direction, bulletIndex).frames; }
    struct Flight {
        // Stays -1 when no bullet was fired, or when it was still flying after the 119 frames that
        // flight() allows.
        int frames = -1;
        Vec2 end;       // where the bullet was when it ended
        bool hit = false;  // it ended with the hit sound
    };
    Flight flight(Vec2 from, Vec2 direction, int bulletIndex = 0) {
        auto& hitSound = ZuvedeviRarav::SoundManager::Instance->bulletExplore;
        // A count of sounds playing now, not of all ever played. An earlier hit sound that ended
        // during the flight would cancel out the new one.
        const int soundsBefore = hitSound.simultaneousPlayCount;
        game().FireBullet(bulletIndex, from, direction);
        Flight f;
        for (int n = 1; n < 120; ++n) {
            BulletController* bullet = nullptr;
            for (auto& b : game().listBulletControl())
                if (b && b->gameObject().activeSelf()) bullet = b.get();
            if (!bullet) break;
            // Read before the frame runs, as a bullet that ends in that frame goes back to its
            // pool. The last value can therefore be up to one step short of the contact.
            f.end = bullet->transform().position();
            frames(1);
            // Counts the bullets of the whole world, so the flight is only measured correctly with
            // the cannon silent and a single bullet in the air.
            if (world().countActive<BulletController>() == 0) {
                f.frames = n;
                f.hit = hitSound.simultaneousPlayCount > soundsBefore;
                break;
            }
        }
        return f;
    }
    // Reads the label instead of the number field, so that a ball whose text was not updated is
    // noticed.
    int shownNumber(BallController& b) { return std::stoi(b.numberText()->text()); }
    // No new balls while a test looks at one of its own.
    void playWithoutWaves() {
        silenceCannon();
        game().PlayingGame();
        // Shrinks the spawn band to the point (5000, 1000), far outside the screen, so new balls
        // cannot get in the way of a shot.
        game().yPos = 1000;
        game().leftPoint = game().rightPoint = 5000;
    }
};

TEST_F(Gameplay, PreparingRaisesPrepareAndPlacesTheSpawnBandAboveTheScreen) {
    EXPECT_EQ(game().GetGameState(), GameState::Prepare);
    float halfWidth = Camera::main()->halfWidth();
    float r = game().ballPrefab->getComponent<CircleCollider>()->radius;
    // The band is narrower than the screen by one radius on each side, so a ball at its end still
    // shows whole.
    EXPECT_NEAR(game().leftPoint, -halfWidth + r, 1e-4);
    EXPECT_NEAR(game().rightPoint, halfWidth - r, 1e-4);
    // The lowest point of a new ball is half a unit above the top edge of the screen.
    EXPECT_NEAR(game().yPos, Camera::main()->orthographicSize + r + 0.5f, 1e-4);
    EXPECT_FALSE(game().missileControl->gameObject().activeSelf());
}

TEST_F(Gameplay, WavesSpawnInTheBandWithoutOverlapsOnePerFrameWhileThereIsRoom) {
    game().coinFequency = 0;
    game().PlayingGame();
    float r = game().ballPrefab->getComponent<CircleCollider>()->radius;
    // Starts at 0 because PlayingGame() may already have spawned one ball before the first round
    // of the loop.
    int before = 0;
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<BallController*> balls;
        world().findAll(balls);
        int now = int(balls.size());
        EXPECT_LE(now - before, 1) << "at most one spawn per frame";
        before = now;
        for (BallController* b : balls) {
            Vec2 p = b->transform().position();
            EXPECT_GE(p.x, game().leftPoint - 1e-4);
            EXPECT_LE(p.x, game().rightPoint + 1e-4);
            // Only an upper limit: balls start at yPos and fall from there.
            EXPECT_LE(p.y, game().yPos + 1e-4);
        }
        // The one still waiting for a free spot has its collider off and may sit on another.
        std::erase_if(balls, [](BallController* b) { return !b->getComponent<CircleCollider>()->enabled(); });
        // Centres at least two radii apart mean that the circles at most touch; the small slack is
        // for rounding.
        for (std::size_t i = 0; i < balls.size(); ++i)
            for (std::size_t j = i + 1; j < balls.size(); ++j)
                EXPECT_GE(distance(balls[i]->transform().position(), balls[j]->transform().position()), 2 * r - 1e-3);
        frames(1);
    }
    EXPECT_GT(before, 6) << "the first row fills";
}

TEST_F(Gameplay, WithRoomEverywhereEveryFrameSpawns) {
    game().coinFequency = 0;
    game().PlayingGame();
    game().leftPoint = -10000;  // a band so wide that no spot is ever taken
    game().rightPoint = 10000;
    frames(10);
    EXPECT_EQ(world().countActive<BallController>(), 11) << "one at once, then one per frame";
}

TEST_F(Gameplay, ABallShowingNNeedsNHitsAndGivesNMinusOnePoints) {
    // Score is not reset between the rounds, so each one measures its own gain: 0, 1 and 4 points.
    for (int n : {1, 2, 5}) {
        playWithoutWaves();
        int scoreBefore = score().Score;
        BallController& ball = ballAt({1, 0}, n);
        int hits = 0;
        const float reach = ball.getComponent<CircleCollider>()->radius + 0.1f;  // the pellet's own radius
        // Read at once: a wave may take the exploded ball from its pool again later.
        bool exploded = false;
        // The limit of 10 hits ends the loop if a ball never explodes; the check of hits against n
        // then fails.
        while (!exploded && hits < 10) {
            const Flight f = flight({1, -5}, {0, 1});
            ASSERT_TRUE(f.hit) << "hit " << hits + 1 << " of a ball at " << n;
            // The ball sits at y 0 and the shot comes from below, so the two circles touch when
            // the bullet is at -reach.
            EXPECT_NEAR(f.end.y, -reach, 40.8f / 60) << "it ended on the ball, within one step of touching it";
            ++hits;
            exploded = !ball.gameObject().activeSelf();
            frames(60);  // the hit sound is over
        }
        EXPECT_EQ(hits, n);
        EXPECT_EQ(score().Score - scoreBefore, n - 1);
    }
    // The three rounds add up to 5, and that total has been written without a game over.
    EXPECT_EQ(runtime->store.getInt("BESTSCORE"), 0 + 1 + 4) << "the best score is stored as it rises";
}

// A ball at 1 hides itself when it explodes; the bullet that made it explode must still end there, whichever
// side of the contact hears it first, and must not go on to hit the ball behind.
TEST_F(Gameplay, ABulletThatExplodesABallEndsThereWhicheverSideHearsTheContactFirst) {
    auto& sound = *ZuvedeviRarav::SoundManager::Instance;
    // Has to be set before play starts, since that is when bullets are built ahead.
    game().bulletsPerWeaponAtOnce = 0;  // the bullet pool grows on demand, so which side is older is chosen
    for (bool bulletOlder : {false, true}) {
        SCOPED_TRACE(bulletOlder ? "bullet created before the balls" : "balls created before the bullet");
        playWithoutWaves();
        if (bulletOlder) {
            // Fired from above both places where the balls will be, so it hits nothing and leaves
            // one finished pellet in the pool.
            ASSERT_GT(shoot({0, 9}, {0, 1}), 0) << "a pellet made and back in its pool";
            frames(60);  // its sound is over
        } else {
            ASSERT_TRUE(game().listBulletControl().empty());
        }
        BallController& a = ballAt({0, 0}, 1);
        // Right behind the first ball on the bullet's path; its number of 5 would drop if the
        // bullet went on.
        BallController& b = ballAt({0, 3}, 5);
        ASSERT_EQ(sound.bulletExplore.simultaneousPlayCount, 0);
        const int scoreBefore = score().Score;
        game().FireBullet(0, {0, -5}, {0, 1});
        ASSERT_EQ(game().listBulletControl().size(), 1u) << "one pellet, reused in the second case";
        int flew = 0;
        // 30 frames are about 20 units of flight, far more than the 8 from the start to the second
        // ball.
        while (world().countActive<BulletController>() > 0 && flew < 30) {
            frames(1);
            ++flew;
        }
        EXPECT_FALSE(a.gameObject().activeSelf());
        EXPECT_EQ(world().countActive<BulletController>(), 0);
        EXPECT_EQ(sound.bulletExplore.simultaneousPlayCount, 1) << "the hit sounded once";
        frames(30);
        EXPECT_EQ(shownNumber(b), 5);
        // A ball at 1 gives 1 - 1 = 0 points, so even the explosion leaves the score as it was.
        EXPECT_EQ(score().Score, scoreBefore);
        // Out of the way before the next round, which places its own balls on the same spots.
        b.gameObject().setActive(false);
        frames(60);
    }
}

TEST_F(Gameplay, ABallAboveTheScreenLetsBulletsThrough) {
    playWithoutWaves();
    BallController& ball = ballAt({0, Camera::main()->orthographicSize + 1.5f}, 3);
    EXPECT_FALSE(ball.IsVisible());
    const Flight f = flight({0, 5}, {0, 1});
    EXPECT_FALSE(f.hit);
    // Bullets end at 1.1 in viewport height, a tenth of a screen above the top. The last position
    // read can be one step lower, and that step is divided by the full view height to put it in
    // the same unit.
    EXPECT_GT(Camera::main()->worldToViewport(f.end).y, 1.1f - 40.8f / 60 / (2 * Camera::main()->orthographicSize))
        << "the bullet flew on to the margin, through the ball";
    EXPECT_EQ(shownNumber(ball), 3);
    EXPECT_EQ(score().Score, 0);
}

TEST_F(Gameplay, LeavingPlayingExplodesEveryBallWithoutScoreOrDrops) {
    // The spawn band stays where it is, unlike in playWithoutWaves(), because this test needs the
    // balls of a real wave.
    silenceCannon();
    game().PlayingGame();
    frames(30);
    int balls = world().countActive<BallController>();
    ASSERT_GT(balls, 0);
    game().hiddenGunsFrequency = 1;  // a drop would show
    game().Revive();
    frames(1);  // a drop would still be falling in this frame; the revive clears it in the next
    EXPECT_EQ(world().countActive<BallController>(), 0);
    EXPECT_GE(world().countActive<ParticleSystem>(), balls) << "each one exploded";
    EXPECT_EQ(world().countActive<ItemController>(), 0) << "no drop, though every drop would be extra guns";
    EXPECT_EQ(score().Score, 0);
}

// The scene's own period and step, so that a retune keeps these tests while a wrong rule still fails them.
TEST_F(Gameplay, TheRampRaisesTheSpeedOncePerMultipleReached) {
    playWithoutWaves();
    const int period = game().scoreToIncreaseBallFallingSpeed;
    const float step = game().ballFallingSpeedIncreaseFactor;
    ASSERT_GT(period, 1);
    ASSERT_GT(step, 0);
    float start = game().currentBallFallingSpeed;
    score().AddScore(period - 1);
    frames(3);
    EXPECT_FLOAT_EQ(game().currentBallFallingSpeed, start);
    score().AddScore(1);
    frames(5);
    EXPECT_FLOAT_EQ(game().currentBallFallingSpeed, start + step) << "five frames on the multiple raise it once";
    // With a period of 50 the score goes 49, 50, 151: this jump passes 100 and 150, so it counts
    // for two raises and makes three in all.
    score().AddScore(2 * period + 1);  // past the next two multiples in one go
    frames(2);
    EXPECT_FLOAT_EQ(game().currentBallFallingSpeed, start + 3 * step);
}

TEST_F(Gameplay, TheRampRaisesFallingBallsAndStopsAtTheCap) {
    playWithoutWaves();
    const int period = game().scoreToIncreaseBallFallingSpeed;
    const float start = game().currentBallFallingSpeed;
    const float step = game().ballFallingSpeedIncreaseFactor;
    BallController& ball = ballAt({0, 0}, 5);
    ball.fallingSpeed = start;
    // Half a step above the start, so the first raise already goes over it. With start 3 and step
    // 0.5 the cap is 3.25: the ball reaches 3.5 and the game's speed settles at 3.25.
    game().maxBallFallingSpeed = start + step / 2;
    score().AddScore(period);
    frames(2);
    EXPECT_FLOAT_EQ(ball.fallingSpeed, start + step) << "raised with the game, one step past the cap";
    score().AddScore(period);
    frames(2);
    EXPECT_FLOAT_EQ(game().currentBallFallingSpeed, start + step / 2) << "clamped and the ramp is over";
}

TEST_F(Gameplay, NoScoreOrNoPeriodNeverRaisesTheSpeed) {
    struct Case {
        const char* what;
        int period, score;
    };
    // A period of 0 must not be divided by, and a score of 0 is a multiple of every period yet
    // must not count as one reached.
    for (const Case& c : {Case{"no period", 0, 500}, Case{"no score", 500, 0}, Case{"no score, period 1", 1, 0}}) {
        SCOPED_TRACE(c.what);
        game().scoreToIncreaseBallFallingSpeed = c.period;
        // The first case scores 500, which would otherwise still stand in the two cases without a
        // score.
        score().Reset();
        playWithoutWaves();
        score().AddScore(c.score);
        frames(3);
        EXPECT_FLOAT_EQ(game().currentBallFallingSpeed, game().originalBallFallingSpeed);
        // Leaves the playing state and prepares again, so that the next case starts a game of its
        // own.
        game().Revive();
        game().PrepareGame();
    }
}

TEST_F(Gameplay, ABulletPastTheMarginIsRecycledForTheSameWeaponOnly) {
    game().bulletsPerWeaponAtOnce = 0;  // grown on demand: every clone is logged
    playWithoutWaves();
    GameObject& second = world().createTemplate("Other");
    second.setTag("Bullet");
    second.addComponent<CircleCollider>().radius = 0.1f;
    second.addComponent<BulletController>();
    // Index 0 remains the pellet and index 1 is the new weapon; FireBullet() takes its template by
    // this index.
    game().SetBulletPrefabs({game().BulletPrefabs().front(), &second});

    Log::Capture log;
    EXPECT_GT(shoot({0, 9}, {0, 1}), 0);
    EXPECT_EQ(log.count("新建."), 1);
    shoot({0, 9}, {0, 1});
    EXPECT_EQ(log.count("找到."), 1) << "a free pellet is reused for the pellet";
    shoot({0, 9}, {0, 1}, 1);
    EXPECT_EQ(log.count("新建."), 2) << "but not for another weapon";
    // Three shots, but only two bullets: the pellet flew twice.
    EXPECT_EQ(game().listBulletControl().size(), 2u);

    game().FireBullet(7, {0, 0}, {0, 1});
    frames(1);
    EXPECT_EQ(world().countActive<BulletController>(), 0) << "an index that names no template fires nothing";
}

TEST_F(Gameplay, ABulletOutsideTheMarginMovesOnceAndEnds) {
    playWithoutWaves();
    game().FireBullet(0, {0, -11.5f}, {0, -1});
    BulletController* b = game().listBulletControl().front().get();
    Vec2 start = b->transform().position();
    EXPECT_NE(b->transform().position().y, -11.5f) << "the first step moves at once";
    EXPECT_NEAR(start.y, -11.5f - 40.8f / 60.0f, 1e-3) << "40.8 units a second at bullet power 1";
    // The first step was made on firing, from -11.5 to -12.18; the next frame finds the bullet
    // outside the margin and ends it.
    frames(1);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(Gameplay, TheHitEffectSitsOnTheBallsEdgeAndFacesTheShooter) {
    struct Case {
        Vec2 from, direction;
        float turn;
    };
    for (const Case& c : {Case{{0, -4}, {0, 1}, 180}, Case{{-4, 0}, {1, 0}, 90}}) {
        playWithoutWaves();
        BallController& ball = ballAt({0, 0}, 9);
        shoot(c.from, c.direction);
        std::vector<ParticleSystem*> effects;
        world().findAll(effects);
        ParticleSystem* hit = nullptr;
        for (ParticleSystem* e : effects)
            if (e->gameObject().name() == "BulletExplode") hit = e;
        ASSERT_NE(hit, nullptr);
        float r = ball.getComponent<CircleCollider>()->radius;
        // For a shot upwards, (0, 1), this is (0, -r), the lowest point of the ball.
        Vec2 edge = c.direction * -r;  // the bounding box side facing the shooter
        Vec2 at = hit->transform().position();
        // Only the axis of the flight is compared, with a tolerance just above the 0.68 units of
        // one step.
        EXPECT_NEAR(c.direction.x != 0 ? at.x : at.y, c.direction.x != 0 ? edge.x : edge.y, 0.7f);
        // Adding 360 first brings a negative angle into the same range: -180 becomes 180 and -270
        // becomes 90.
        EXPECT_NEAR(std::fmod(hit->transform().rotation() + 360, 360), c.turn, 0.5f);
        ball.gameObject().setActive(false);
        frames(60);
    }
}

TEST_F(Gameplay, StateChangesRaiseOnlyRealChangesButRevivePlaysItsSoundEachTime) {
    std::vector<GameState> seen;
    auto token = GameManager::GameStateChanged.add([&](GameState s) { seen.push_back(s); });
    auto& sound = *ZuvedeviRarav::SoundManager::Instance;
    game().PlayingGame();
    game().Revive();
    game().Revive();
    EXPECT_EQ(sound.gameOver.simultaneousPlayCount, 2);
    game().GameOver();
    game().GameOver();
    // The event is static and outlives this test, while the handler writes to the local list, so
    // it has to be removed here.
    GameManager::GameStateChanged.remove(token);
    // The second Revive() and the second GameOver() raise nothing, although the revive sound above
    // was counted twice.
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Playing, GameState::Revive, GameState::GameOver}));
    EXPECT_TRUE(GameManager::isRestart());
}

TEST_F(Gameplay, AfterAGameOverTheReloadedSceneStartsPlayingAtOnce) {
    game().PlayingGame();
    game().GameOver();
    game().LoadScene("Gameplay", 0.5f);
    // The delay of 0.5 seconds is 30 frames, so after 29 the old game manager is still there; the
    // next three frames go past the change of scene.
    frames(29);
    GameManager* first = GameManager::Instance.get();
    frames(3);
    ASSERT_NE(GameManager::Instance.get(), first) << "a new game manager with the new scene";
    EXPECT_EQ(game().GetGameState(), GameState::Playing);
}

TEST_F(Gameplay, ARestartedGameKeepsTheWeaponsOfTheGameBefore) {
    const GameObject* pellet = game().BulletPrefabs().front();
    GameObject& star = world().createTemplate("Star");
    star.addComponent<BulletController>();
    // The star goes first, so the check at the end also shows that the order of the weapons is
    // kept.
    game().SetBulletPrefabs({&star, pellet});
    game().PlayingGame();
    game().GameOver();
    world().loadScene("Gameplay");
    frames(2);
    ASSERT_EQ(game().GetGameState(), GameState::Playing);
    EXPECT_EQ(game().BulletPrefabs(), (std::vector<const GameObject*>{&star, pellet}));
}

// Built ahead as the game starts, so that no volley builds one: the scene's count a piece, pieces of one weapon
// each their own share.
TEST_F(Gameplay, AGameStartsWithItsBulletsBuiltAheadForEveryPieceOnTheBoard) {
    const GameObject* pellet = game().BulletPrefabs().front();
    GameObject& star = world().createTemplate("Star");
    star.addComponent<BulletController>();
    // The pellet stands on the board twice, so it must get two shares: with 10 a piece, that is 20
    // pellets and 10 stars.
    game().SetBulletPrefabs({pellet, &star, pellet});
    game().PlayingGame();
    int pellets = 0, stars = 0;
    for (const auto& bullet : game().listBulletControl()) {
        ASSERT_TRUE(bullet);
        pellets += bullet->madeFrom == pellet;
        stars += bullet->madeFrom == &star;
    }
    const int each = game().bulletsPerWeaponAtOnce;
    ASSERT_GT(each, 0);
    EXPECT_EQ(pellets, 2 * each);
    EXPECT_EQ(stars, each);
}

TEST_F(Gameplay, ANewerGameManagerReplacesTheOlder) {
    GameObject& oldObject = game().gameObject();
    // Taken while the older object is alive; the handle can be asked later whether the object
    // still exists, which the plain reference cannot.
    ObjectHandle old = oldObject.handle();
    GameManager& newer = world().create("Another").addComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance.get(), &newer);
    // No frame has run since the newer one was added, so the older object must be gone at once.
    EXPECT_FALSE(old);
}

TEST_F(Gameplay, ABallPastTheCannonCapturesTheScreenThenOffersTheRevive) {
    playWithoutWaves();
    std::vector<GameState> seen;
    // Added after play has started, so the change to Playing is not in the list.
    auto token = GameManager::GameStateChanged.add([&](GameState s) { seen.push_back(s); });
    BallController& ball = ballAt({0, PlayerController::Instance->limitBottom - 2.5f}, 4);
    auto shot = runtime->options().saveFolder / "screenshot.png";
    EXPECT_TRUE(seen.empty()) << "the offer waits a frame for the picture";
    frames(1);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // One frame both writes the picture and raises the offer, and nothing else is raised on the
    // way.
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Revive}));
    EXPECT_FALSE(ball.gameObject().activeSelf());
    GameManager::GameStateChanged.remove(token);
    EXPECT_NE(game().LoadedScrenshot(), nullptr);
}

TEST_F(Gameplay, AMissingScreenshotGivesNoTextureAndOneLine) {
    Log::Capture log;
    // No ball got past the cannon in this test, so no picture was taken.
    EXPECT_EQ(game().LoadedScrenshot(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace nf
