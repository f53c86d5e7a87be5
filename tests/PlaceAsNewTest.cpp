// A clone built ahead of its use (a pool filled with the scene) takes, once placed, the place in the frame
// hooks and the trigger contacts of a clone instantiated at that moment: when a pool was filled does not
// change how the game plays.
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "gameplay/ObjectPool.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

std::vector<std::string> g_heard;

// Notes, in one list for every object, who ticked and who heard a contact.
class Witness : public Behaviour<Witness> {
public:
    void update() override { g_heard.push_back("tick " + gameObject().name()); }
    void onTriggerEnter(Collider&) override { g_heard.push_back("contact " + gameObject().name()); }
};

class PlaceAsNew : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        g_heard.clear();
        GameObject& t = world().createTemplate("pooled");
        t.addComponent<CircleCollider>().radius = 0.5f;
        t.addComponent<Witness>();
        template_ = &t;
    }
    // A clone made now, put to rest as a pool keeps it.
    GameObject& builtAhead() {
        GameObject& o = world().instantiate(*template_, Vec2{0, 0});
        o.setActive(false);
        return o;
    }
    GameObject& live(const char* name, Vec2 at) {
        GameObject& o = world().instantiate(*template_, at);
        o.setName(name);
        return o;
    }
    const GameObject* template_ = nullptr;
};

TEST_F(PlaceAsNew, AClonePlacedAsNewTicksAndHearsContactsAfterThoseMadeBeforeItsUse) {
    struct Case {
        bool placed;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {true, {"contact ball", "contact ahead", "tick ball", "tick ahead"}},
        {false, {"contact ahead", "contact ball", "tick ahead", "tick ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed ? "placed as new" : "left where it was built");
        g_heard.clear();
        GameObject& ahead = builtAhead();
        ahead.setName("ahead");
        GameObject& ball = live("ball", {10, 0});
        frames(1);
        if (c.placed) world().placeAsNew(ahead);
        ahead.transform().setPosition({10, 0.5f});
        ahead.setActive(true);
        g_heard.clear();
        frames(1);
        EXPECT_EQ(g_heard, c.heard);
        world().destroyImmediate(ahead);
        world().destroyImmediate(ball);
        frames(1);
    }
}

// The sparks of a pooled effect come from a seed drawn when it comes into play, as if it were made then.
TEST_F(PlaceAsNew, AnEffectBuiltAheadBurstsAsOneMadeWhenItIsFirstHandedOut) {
    ParticleSettings s;
    s.playOnAwake = false;
    GameObject& effectTemplate = world().createTemplate("spark");
    effectTemplate.addComponent<ParticleSystem>(s);
    ObjectPool<ParticleSystem> pool;
    pool.prefab = &effectTemplate;

    const std::uint64_t seeds = ParticleSystem::seedsDrawn();
    pool.Reserve(3);
    EXPECT_EQ(ParticleSystem::seedsDrawn(), seeds) << "built ahead, no seed kept";
    world().instantiate(effectTemplate, Vec2{5, 5});  // an effect made meanwhile
    ParticleSystem* pooled = pool.Get();
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(ParticleSystem::seedsDrawn(), seeds + 2) << "one seed drawn as it is handed out";

    ParticleSystem::rewindSeeds(seeds + 1);
    GameObject& madeNow = world().instantiate(effectTemplate, Vec2{0, 0});
    ParticleSystem& reference = *madeNow.getComponent<ParticleSystem>();
    pooled->gameObject().setActive(true);
    pooled->play();
    reference.play();
    ASSERT_EQ(pooled->particleCount(), reference.particleCount());
    for (int i = 0; i < reference.particleCount(); ++i) {
        EXPECT_EQ(pooled->particle(i).size, reference.particle(i).size) << i;
        EXPECT_EQ(pooled->particle(i).rotation, reference.particle(i).rotation) << i;
    }
    frames(3);
    for (int i = 0; i < reference.particleCount(); ++i)
        EXPECT_EQ(pooled->particle(i).position, reference.particle(i).position) << "same flight, particle " << i;
}

}  // namespace
}  // namespace nf
