// A throwing hook, routine step or trigger handler is logged in one form and skipped; the game goes on.
#include <stdexcept>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

struct Faulty : Behaviour<Faulty> {
    int updates = 0;
    void update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
    void onTriggerEnter(Collider&) override { throw std::runtime_error("touched"); }
    // Waits a frame before it throws, so the failure comes while the engine resumes the routine
    // and not inside startRoutine.
    Routine failing() {
        co_await nextFrame();
        throw std::runtime_error("step");
    }
};

class HookFailure : public test::RuntimeTest {};

TEST_F(HookFailure, EveryKindOfFailureIsLoggedInOneFormAndTheFrameGoesOn) {
    GameObject& a = world().create("a");
    a.addComponent<CircleCollider>().radius = 1;
    Faulty& faulty = a.addComponent<Faulty>();
    // Both circles have radius 1 and neither object is moved apart, so they overlap at once.
    world().create("b").addComponent<CircleCollider>().radius = 1;
    faulty.startRoutine(faulty.failing());
    Log::Capture log;
    frames(2);
    EXPECT_EQ(faulty.updates, 2) << "a failing hook is called again the next frame";
    // Two frames give two failed updates, but the contact begins only once and the routine ends
    // with its exception, so those two are logged once each.
    EXPECT_EQ(log.count("update of 'a' failed: boom"), 2);
    EXPECT_EQ(log.count("onTriggerEnter of 'a' failed: touched"), 1);
    EXPECT_EQ(log.count("a routine of 'a' failed: step"), 1);
}

}  // namespace
}  // namespace nf
