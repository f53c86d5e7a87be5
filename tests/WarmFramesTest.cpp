// Warm frames allocate nothing: a seeded game with a full board, played by the autoplay bot through the end of
// a rewarded video, a lost game (its screenshot captured, drawn and encoded, and shown by the game-over panel)
// and its restart (a scene load), asks the heap for nothing in any frame after the first second of each scene,
// counted at the C library's level (bench/AllocationCounter).
#include <cstdio>
#include <string>
#include <vector>

#include "ads/ExampleAds.h"
#include "app/AutoplayBot.h"
#include "bench/AllocationCounter.h"
#include "merge/GameController.h"
#include "tests/GameplayFixture.h"

namespace nf {
namespace {

constexpr int firstSecond = 60;

class WarmFrames : public test::GameplayTest {
protected:
    // A player's build: without the development overlay, whose words tell the ad glue's news as it comes.
    void adjust(RuntimeOptions&) override { Log::setDevelopmentBuild(false); }

    struct Allocating {
        int frame;
        std::size_t allocations;
        GameState state;
    };

    // Runs frames until done() or the limit, noting every warm frame that allocated.
    template <class Done>
    void play(int limit, Done done) {
        for (int i = 0; i < limit && !done(); ++i) {
            const bool warm = frame_ > sceneBegan_ + firstSecond;
            bench::traceNextAllocation(warm && allocating_.size() < 3);
            const std::size_t before = bench::heapAllocations();
            const bool videoShowing = rewardVideoShowing();
            runtime->runFrame();
            videosEnded_ += videoShowing && !rewardVideoShowing();
            const std::size_t made = bench::heapAllocations() - before;
            bench::traceNextAllocation(false);
            panelShown_ = panelShown_ || gameOverPanelShown();
            if (GameManager::Instance.get() != game_) {
                // The scene was loaded at the end of this frame: the new one's first second begins.
                game_ = GameManager::Instance.get();
                sceneBegan_ = frame_;
                ++scenes_;
            } else if (warm && made) {
                allocating_.push_back({frame_, made, game().GetGameState()});
                std::fprintf(stderr, "the first allocation of frame %d:\n", frame_);
                bench::printTracedAllocation();
            }
            ++frame_;
        }
    }

    bool rewardVideoShowing() {
        const ExampleAds* glue = world().findFirst<ExampleAds>();
        return glue && glue->RewardAdShowing();
    }
    bool gameOverPanelShown() {
        const GameObject* panel = world().findObject("gameOverUI");
        return panel && panel->activeInHierarchy();
    }

    std::string report() const {
        std::string text;
        for (const Allocating& a : allocating_)
            text += "frame " + std::to_string(a.frame) + " (state " + std::to_string(int(a.state)) + "): " +
                    std::to_string(a.allocations) + " allocations\n";
        return text;
    }

    int frame_ = 2;  // the fixture ran the first
    int sceneBegan_ = 1;
    int scenes_ = 1;
    int videosEnded_ = 0;
    bool panelShown_ = false;
    GameManager* game_ = nullptr;
    std::vector<Allocating> allocating_;
};

TEST_F(WarmFrames, NoFrameAfterTheFirstSecondOfEachSceneAllocatesThroughAGameOverAndARestart) {
    game_ = GameManager::Instance.get();
    while (!GameController::instance->AllSlotsOccupied()) GameController::instance->PlaceRandomItem();
    AutoplayBot::Set(world(), true);

    // Twenty seconds of play with twelve weapons: the pools, the routines and the store at work.
    play(20 * 60, [] { return false; });
    ASSERT_EQ(game().GetGameState(), GameState::Playing);
    // The bot lets go, a ball gets through; taken up again, it skips the revive offer and restarts.
    AutoplayBot::Set(world(), false);
    play(60 * 60, [&] { return game().GetGameState() == GameState::Revive; });
    ASSERT_EQ(game().GetGameState(), GameState::Revive);
    AutoplayBot::Set(world(), true);
    play(30 * 60, [&] { return scenes_ == 2; });
    ASSERT_EQ(scenes_, 2) << "the game over led to a restart";
    play(20 * 60, [] { return false; });
    EXPECT_EQ(game().GetGameState(), GameState::Playing) << "the restarted game goes on";

    EXPECT_GE(videosEnded_, 1) << "a rewarded video ended during play";
    EXPECT_EQ(runtime->screenCapture.framesCaptured(), 1u) << "the lost game's screenshot was captured";
    EXPECT_TRUE(panelShown_) << "the game-over panel showed it";
    EXPECT_TRUE(allocating_.empty()) << report();
}

}  // namespace
}  // namespace nf
