// The score and the best score: the order of their events, records kept in the store and never lowered,
// saturation at the ends of the range; and the one-instance rule that ScoreManager shares with the other
// services, across scene loads and fresh runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/FacebookManager.h"
#include "ads/ShareManager.h"
#include "engine/GameObject.h"
#include "services/ScoreManager.h"
#include "services/SoundManager.h"
#include "tests/TestRuntime.h"

namespace ZuvedeviRarav {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Every raise of both events, as "score N" and "best N", for as long as it lives.
class EventJournal {
public:
    // Both callbacks capture this object's address, so the journal has to stay where it was built
    // while it is subscribed.
    EventJournal()
        : score_(ScoreManager::ScoreUpdated.add([this](int v) { lines.push_back("score " + std::to_string(v)); })),
          best_(ScoreManager::BestScoreUpdated.add([this](int v) { lines.push_back("best " + std::to_string(v)); })) {}
    // The events are static and outlive the journal; a handler left behind would write into a
    // destroyed vector on the next raise.
    ~EventJournal() {
        ScoreManager::ScoreUpdated.remove(score_);
        ScoreManager::BestScoreUpdated.remove(best_);
    }
    // A copy would hold the same tokens and remove them a second time, while the handlers kept
    // writing to the original's lines.
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    std::vector<std::string> lines;

private:
    StaticEvent<int>::Token score_;
    StaticEvent<int>::Token best_;
};

class ScoreManagerTest : public nf::test::RuntimeTest {
protected:
    // Started, as in a game: its first-frame hook has read the stored best score.
    ScoreManager& startService() {
        // The component alone is not enough: the stored best is read during the frame below, so
        // anything a test wants found there must be in the store before this call.
        ScoreManager& score = world().create("Score").addComponent<ScoreManager>();
        frames(1);
        return score;
    }
    nf::Store& store() { return runtime->store; }
};

TEST_F(ScoreManagerTest, TheFirstPointOfAFreshInstallIsARecord) {
    ScoreManager& score = startService();
    EventJournal journal;
    // Filled from inside the event, because checking the flag after AddScore returns could not
    // tell whether it was set before or after the listeners were called.
    std::vector<bool> flagWhenAnnounced;
    const auto token =
        ScoreManager::BestScoreUpdated.add([&](int) { flagWhenAnnounced.push_back(score.HasNewBestScore); });
    score.AddScore(1);
    // The handler refers to locals of this test, so it has to go before they do.
    ScoreManager::BestScoreUpdated.remove(token);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"score 1", "best 1"}));
    EXPECT_EQ(flagWhenAnnounced, std::vector<bool>{true}) << "listeners of the record already see it";
    EXPECT_EQ(store().getInt(ScoreManager::BESTSCORE), 1);
    EXPECT_EQ(score.BestScore, 1);
    EXPECT_TRUE(score.HasNewBestScore);
}

struct ScoringCase {
    const char* name;
    // Empty leaves the key unwritten, as on a fresh install, which is not the same as storing 0.
    std::optional<std::int32_t> storedBest;
    std::vector<int> amounts;
    std::vector<std::string> events;
    std::int32_t score;
    std::int32_t best;  // also what the store holds afterwards (0 when nothing was stored)
    bool newBest;       // after the last amount
};

// GoogleTest finds this overload by argument lookup and prints the case name when a test fails,
// instead of the bytes of the struct.
void PrintTo(const ScoringCase& c, std::ostream* out) { *out << c.name; }

class ScoreManagerScoring : public ScoreManagerTest, public ::testing::WithParamInterface<ScoringCase> {};

TEST_P(ScoreManagerScoring, AddScore) {
    const ScoringCase& c = GetParam();
    if (c.storedBest) store().setInt(ScoreManager::BESTSCORE, *c.storedBest);
    ScoreManager& score = startService();
    // Subscribed after the service has started, so the lines hold only what the AddScore calls
    // raise.
    EventJournal journal;
    for (int amount : c.amounts) score.AddScore(amount);
    EXPECT_EQ(journal.lines, c.events);
    EXPECT_EQ(score.Score, c.score);
    EXPECT_EQ(score.BestScore, c.best);
    EXPECT_EQ(store().getInt(ScoreManager::BESTSCORE), c.best);
    EXPECT_EQ(score.HasNewBestScore, c.newBest);
}

// The flag describes the latest amount only: with {5, 0} the first call sets a record, the second
// leaves the score at 5, equal to the best, and the flag drops. From a stored 10, the amounts 4,
// -20, 7 give 4, -16, -9 and the best stays 10. At the top, adding 1 to the maximum leaves it
// unchanged, so the score event comes again without a best event. The case names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreManagerScoring,
    ::testing::Values(
        ScoringCase{"each_record_raises_both", {}, {1, 2}, {"score 1", "best 1", "score 3", "best 3"}, 3, 3, true},
        ScoringCase{"nothing_after_a_record_is_no_record", {}, {5, 0}, {"score 5", "best 5", "score 5"}, 5, 5, false},
        ScoringCase{"equalling_the_best_is_no_record", 3, {3}, {"score 3"}, 3, 3, false},
        ScoringCase{"passing_the_stored_best", 3, {2, 2}, {"score 2", "score 4", "best 4"}, 4, 4, true},
        ScoringCase{"negative_amounts_never_lower_the_best", 10, {4, -20, 7}, {"score 4", "score -16", "score -9"}, -9,
                    10, false},
        ScoringCase{"saturates_at_the_top", {}, {kMax, 1}, {"score 2147483647", "best 2147483647", "score 2147483647"},
                    kMax, kMax, false},
        ScoringCase{"saturates_at_the_bottom", {}, {kMin, -1}, {"score -2147483648", "score -2147483648"}, kMin, 0,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreManagerTest, ResetStartsAGameFromTheStoredBestWithoutEvents) {
    struct Case {
        const char* name;
        std::function<void(nf::Store&)> stored;
        std::int32_t best;
        // Number of log lines that mention the key; a value of the wrong type is reported once and
        // read as 0.
        int warnings;
    };
    const Case cases[] = {
        {"nothing stored", [](nf::Store&) {}, 0, 0},
        {"a best score", [](nf::Store& s) { s.setInt(ScoreManager::BESTSCORE, 42); }, 42, 0},
        {"a string", [](nf::Store& s) { s.setString(ScoreManager::BESTSCORE, "lots"); }, 0, 1},
    };
    ScoreManager& score = startService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves something for Reset to clear: a nonzero score and, in the first case, a best of 5
        // with the record flag set.
        score.AddScore(5);
        // AddScore may have just stored a record, so the store is emptied before the case puts its
        // own value there. Reset must then take the best from the store and not from memory: in
        // the last case the component still holds 42 and has to end at 0.
        store().deleteAll();
        c.stored(store());
        // Both recorders start after AddScore, so they see only what Reset logs and raises.
        nf::Log::Capture log;
        EventJournal journal;
        score.Reset();
        EXPECT_EQ(score.Score, 0);
        EXPECT_EQ(score.BestScore, c.best);
        EXPECT_FALSE(score.HasNewBestScore);
        EXPECT_TRUE(journal.lines.empty());
        EXPECT_EQ(log.count(ScoreManager::BESTSCORE), c.warnings);
    }
}

TEST_F(ScoreManagerTest, TheFirstFrameReadsTheStoredBest) {
    store().setInt(ScoreManager::BESTSCORE, 7);
    EXPECT_EQ(startService().BestScore, 7);
}

TEST_F(ScoreManagerTest, ADuplicateFromALaterSceneRemovesItselfAndTheFirstKeepsItsScore) {
    world().registerScene("Gameplay", [](nf::World& w) { w.create("Score").addComponent<ScoreManager>(); });
    world().loadSceneNow("Gameplay");
    frames(1);
    ScoreManager* first = ScoreManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // A score of 9 marks this instance; a replacement would start again from 0.
    first->AddScore(9);

    // The scene's builder creates a second "Score" object on this load, which meets the one that
    // survived.
    world().loadScene("Gameplay");
    frames(2);
    EXPECT_EQ(ScoreManager::Instance.get(), first);
    EXPECT_EQ(world().countActive<ScoreManager>(), 1);
    EXPECT_EQ(first->Score, 9);
    EXPECT_EQ(first->BestScore, 9);
}

// The rule every service follows: the first of a run is the instance and survives scene loads; a later one
// is gone as soon as it is created; an instance left from an earlier run counts
// as none.
template <class T>
class ScoreManagerLikeServices : public nf::test::RuntimeTest {
protected:
    // A new run of the game on the same save folder.
    void restart() {
        // Copied by value, because the options belong to the runtime destroyed on the next line.
        const nf::RuntimeOptions options = runtime->options();
        // The old runtime is gone before the new one is built, so the two do not overlap on the
        // same save folder.
        runtime.reset();
        runtime = std::make_unique<nf::Runtime>(options);
    }
};

using Services = ::testing::Types<ScoreManager, SoundManager, ShareManager, FacebookManager>;
// Each test below is compiled and run once for every type in the list.
TYPED_TEST_SUITE(ScoreManagerLikeServices, Services);

TYPED_TEST(ScoreManagerLikeServices, OnlyTheFirstInstanceOfARunStays) {
    // The second pass runs in the same process, where static members persist; it shows that the
    // first run's instance does not make the new run's service count as a duplicate.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        if (run == 1) this->restart();
        nf::World& world = this->world();
        world.registerScene("Gameplay", [](nf::World& w) { w.create("Service").addComponent<TypeParam>(); });
        world.loadSceneNow("Gameplay");
        this->frames(1);
        // Found by searching the world, not through Instance, so that the comparison below checks
        // one against the other.
        TypeParam* first = world.findFirst<TypeParam>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(TypeParam::Instance.get(), first);
        EXPECT_TRUE(first->gameObject().survivesSceneLoads());

        // Each load builds another "Service" object, so the rule is tried twice against the same
        // survivor.
        for (int load = 0; load < 2; ++load) {
            world.loadScene("Gameplay");
            this->frames(1);
        }
        EXPECT_EQ(TypeParam::Instance.get(), first);
        EXPECT_EQ(world.template countActive<TypeParam>(), 1);
        // The duplicates had the same name, so the lookup by name must lead to the survivor.
        EXPECT_EQ(world.findObject("Service"), &first->gameObject());

        // Created directly, outside a scene load and with no frame run before the check, so only
        // the creation itself can have removed it.
        nf::GameObject& late = world.create("Late");
        late.addComponent<TypeParam>();
        EXPECT_TRUE(late.destroyed()) << "removed at once, not at the end of the frame";
        EXPECT_EQ(TypeParam::Instance.get(), first);
    }
}

}  // namespace
}  // namespace ZuvedeviRarav
