/*
 * Runs coroutine routines and delayed calls through whole frames and checks when they go on and
 * what ends them. The host component's coroutines, or the callbacks passed to invoke, leave a
 * trace in the fixture's journal or in a counter, and frames(n) moves time on by n steps of 1/60
 * s. Comparing the journal afterwards shows both which steps ran and in what order. Where a
 * routine should be gone for good, the count of live routines is checked too, since silence alone
 * would not show that it was released.
 */
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

class Host : public Behaviour<Host> {
public:
    std::vector<std::string>* journal = nullptr;

    // The tag is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first suspension.
    Routine everyFrame(std::string tag) {
        for (int i = 0;; ++i) {
            journal->push_back(tag + std::to_string(i));
            co_await nextFrame();
        }
    }
    Routine afterGameSeconds(float s) {
        co_await seconds(s);
        journal->push_back("game");
    }
    Routine afterRealSeconds(float s) {
        co_await realSeconds(s);
        journal->push_back("real");
    }
    Routine stopsItself() {
        journal->push_back("before");
        stopAllRoutines();
        co_await nextFrame();
        journal->push_back("never");
    }
};

class Routines : public test::RuntimeTest {
protected:
    // Creates the object on first use. The pointer is not cleared when the object is destroyed, so
    // a test must not call this again after destroying it.
    Host& host() {
        if (!host_) {
            host_ = &world().create("host").addComponent<Host>();
            host_->journal = &journal;
        }
        return *host_;
    }
    std::vector<std::string> journal;
    Host* host_ = nullptr;
};

TEST_F(Routines, FirstStepRunsAtOnceThenOncePerFrame) {
    host().startRoutine(host().everyFrame("a"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a0"}));
    frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "a1", "a2", "a3"}));
}

TEST_F(Routines, ResumeInTheOrderTheyWereScheduled) {
    host().startRoutine(host().everyFrame("a"));
    host().startRoutine(host().everyFrame("b"));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
}

TEST_F(Routines, DeactivationStopsThemButDisablingTheComponentDoesNot) {
    host().startRoutine(host().everyFrame("a"));
    host().setEnabled(false);
    frames(1);
    EXPECT_EQ(journal.back(), "a1") << "a disabled component's routines run on";
    host().gameObject().setActive(false);
    // Switching the object on again must not revive the routine: had it merely paused, the next
    // two frames would add "a2" and "a3".
    host().gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(journal.back(), "a1") << "deactivation ended the routine for good";
    EXPECT_EQ(world().routines().liveRoutines(), 0u);
}

TEST_F(Routines, DestructionStopsThem) {
    host().startRoutine(host().everyFrame("a"));
    world().destroyImmediate(host().gameObject());
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0"}));
    EXPECT_EQ(world().routines().liveRoutines(), 0u);
}

TEST_F(Routines, StopByHandleLeavesTheOthers) {
    RoutineHandle a = host().startRoutine(host().everyFrame("a"));
    host().startRoutine(host().everyFrame("b"));
    host().stopRoutine(a);
    EXPECT_FALSE(world().routines().running(a));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0", "b1"}));
    host().stopRoutine(a);  // stale handle: nothing happens
}

TEST_F(Routines, ARoutineCanStopItselfMidStep) {
    host().startRoutine(host().stopsItself());
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
    EXPECT_EQ(world().routines().liveRoutines(), 0u);
}

TEST_F(Routines, GameTimeWaitsFreezeWithTheTimeScaleButRealTimeWaitsDoNot) {
    host().startRoutine(host().afterGameSeconds(0.5f));
    host().startRoutine(host().afterRealSeconds(0.5f));
    Time::setTimeScale(0);
    // 29 frames are about 0.483 s, just short of the wait; the next frame completes it.
    frames(29);
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"real"})) << "30 frames of 1/60 s are 0.5 s of real time";
    frames(100);
    EXPECT_EQ(journal.size(), 1u);
    Time::setTimeScale(1);
    // No game time passed while the scale was 0, so the full 30 frames are still needed.
    frames(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"real", "game"}));
}

TEST_F(Routines, DelayedCallsOutliveDeactivationButNotDestruction) {
    int calls = 0;
    host().invoke([&] { ++calls; }, 0.1f);
    host().gameObject().setActive(false);
    frames(6);
    EXPECT_EQ(calls, 1);
    GameObject& other = world().create("other");
    auto& c = other.addComponent<Host>();
    c.invoke([&] { ++calls; }, 0.1f);
    world().destroyImmediate(other);
    // Ten frames are well past the 0.1 s delay, so a call that survived destruction would have
    // raised the count to 2.
    frames(10);
    EXPECT_EQ(calls, 1);
}

// Calls pending side by side each fire once at their own time, whichever fires first.
TEST_F(Routines, DelayedCallsPendingTogetherEachFireOnceAtTheirTime) {
    host().invoke([&] { journal.push_back("a"); }, 0.1f);
    host().invoke([&] { journal.push_back("b"); }, 0.5f);
    host().invoke([&] { journal.push_back("c"); }, 0.2f);
    // Due at the same moment as "b", so the two must fire in the order they were asked for.
    host().invoke([&] { journal.push_back("d"); }, 0.5f);
    frames(9);  // 0.15 s
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    frames(9);  // 0.3 s
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
    frames(30);  // 0.8 s
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "b", "d"}));
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    host().gameObject().setActive(false);
    Log::Capture log;
    RoutineHandle h = host().startRoutine(host().everyFrame("a"));
    // The refused start gives an empty handle, and not even the first step has run.
    EXPECT_FALSE(h);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace nf
