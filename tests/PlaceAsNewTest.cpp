// A clone built ahead of its use (a pool filled with the scene) takes, once placed, the place in the frame
// hooks and the trigger contacts of a clone instantiated at that moment: when a pool was filled does not
// change how the game plays.
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/GameObject.h"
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

}  // namespace
}  // namespace nf
