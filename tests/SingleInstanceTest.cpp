// The three ways a class keeps one Instance: which of two candidates stays, and when the other goes.
#include "core/SingleInstance.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// Creates two probes of one policy and checks which object stays, when the other goes and whether
// the winner survives scene loads. Each policy makes its own Probe type with its own static
// Instance, so the three runs do not share state. A probe claims in awake and releases in
// onDestroy, and expectPolicy ends by destroying the winner to see Instance empty again.
template <InstancePolicy P>
struct Probe : Behaviour<Probe<P>> {
    static inline Ref<Probe> Instance;
    void awake() override { ClaimInstance(Instance, *this, P); }
    void onDestroy() override { ReleaseInstance(Instance, *this); }
};

class SingleInstance : public test::RuntimeTest {
protected:
    template <InstancePolicy P>
    void expectPolicy(bool newerWins, bool otherGoesAtOnce, bool survivesLoads) {
        ObjectHandle first = world().create("first").template addComponent<Probe<P>>().gameObject().handle();
        ObjectHandle second = world().create("second").template addComponent<Probe<P>>().gameObject().handle();
        const ObjectHandle& winner = newerWins ? second : first;
        const ObjectHandle& loser = newerWins ? first : second;
        ASSERT_TRUE(winner);
        EXPECT_EQ(&Probe<P>::Instance->gameObject(), winner.get());
        // No frame has run yet: under FirstStaysUntilEndOfFrame the loser still exists here, so
        // its handle is true.
        EXPECT_EQ(bool(loser), !otherGoesAtOnce);
        frames(1);
        EXPECT_FALSE(loser) << "gone by the end of the frame";
        EXPECT_EQ(winner->survivesSceneLoads(), survivesLoads);
        world().destroyImmediate(*winner.get());
        EXPECT_FALSE(Probe<P>::Instance) << "released with its object";
    }
};

TEST_F(SingleInstance, EachPolicyKeepsItsOwnCandidate) {
    expectPolicy<InstancePolicy::NewerReplacesOlder>(true, true, false);
    expectPolicy<InstancePolicy::FirstStays>(false, true, true);
    expectPolicy<InstancePolicy::FirstStaysUntilEndOfFrame>(false, false, true);
}

}  // namespace
}  // namespace nf
