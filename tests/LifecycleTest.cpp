/*
 * Runs small worlds frame by frame and checks which component hooks fire and in what order, then
 * checks the rules of the object tree around them. Recorder components append each hook they hear
 * to one shared journal, which a test attaches before it builds its objects and detaches before
 * the journal goes out of scope. The table cases compare the entire journal with an expected list,
 * so a missing, extra or misplaced call fails. The later tests cover handles, activity inherited
 * from parents, the component registry, cloning, an unknown scene and a hook that throws.
 */
#include <functional>

#include "engine/GameObject.h"
#include "tests/TestRuntime.h"

namespace nf {
namespace {

// Borrowed pointer to a vector local to the running test. The world belongs to the fixture and
// outlives the test body, so this must be null again before that vector is gone, or a late hook
// would write into freed memory.
std::vector<std::string>* g_journal = nullptr;

// Writes "name:hook" for every hook it hears.
class Recorder : public Behaviour<Recorder> {
public:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) {
        // The name is read at the moment of the hook, and a copy carries its template's name,
        // which is why clones of "T" are journalled as "T". With no journal attached the hook
        // passes silently.
        if (g_journal) g_journal->push_back(gameObject().name() + ":" + hook);
    }
};

struct LifecycleCase {
    const char* name;
    // Builds the situation and returns the journal position from which the expectation counts.
    std::function<void(World&, std::function<void(int)> frames)> act;
    // Compared with the whole journal, not just its end. An act that cares only about a later
    // phase writes "--" as a divider or clears the journal first.
    std::vector<std::string> expected;
    // Found by GoogleTest through the argument type, so a failing case is reported by its name
    // instead of its raw bytes.
    friend void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }
};

class Lifecycle : public test::RuntimeTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(Lifecycle, HooksRunInOrder) {
    std::vector<std::string> journal;
    g_journal = &journal;
    // Registered before the act runs, since a case may ask for this scene by name.
    world().registerScene("Next", [](World& w) { w.create("N").addComponent<Recorder>(); });
    // The acts are plain functions outside the fixture, so they get the fixture's frame stepping
    // handed in as a callable.
    GetParam().act(world(), [this](int n) { frames(n); });
    g_journal = nullptr;
    EXPECT_EQ(journal, GetParam().expected);
}

// Makes a template whose copies inherit the given active flag. The template itself belongs to no
// scene and its recorder stays silent, so the journal holds only what the copies hear.
GameObject& recordedTemplate(World& w, bool active) {
    GameObject& t = w.createTemplate("T");
    t.addComponent<Recorder>();
    t.setActive(active);
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifecycle,
    ::testing::Values(
        LifecycleCase{"instantiate_active",
                      [](World& w, auto frames) {
                          w.instantiate(recordedTemplate(w, true));
                          // The second frame shows that start comes once, while update and late
                          // repeat.
                          frames(2);
                      },
                      {"T:awake", "T:enable", "T:start", "T:update", "T:late", "T:update", "T:late"}},
        LifecycleCase{"instantiate_inactive_then_activate",
                      [](World& w, auto frames) {
                          GameObject& o = w.instantiate(recordedTemplate(w, false));
                          // A whole frame passes over the inactive copy without an entry, so the
                          // divider comes first in the expected list. Awake is put off until the
                          // first activation, not merely unrecorded.
                          frames(1);
                          g_journal->push_back("--");
                          o.setActive(true);
                          frames(1);
                      },
                      {"--", "T:awake", "T:enable", "T:start", "T:update", "T:late"}},
        LifecycleCase{"deactivate_and_activate_again",
                      [](World& w, auto frames) {
                          GameObject& o = w.instantiate(recordedTemplate(w, true));
                          frames(1);
                          o.setActive(false);
                          frames(1);
                          // Activating again brings enable but neither awake nor start; those two
                          // belong to the first activation. The frame spent inactive leaves
                          // nothing between disable and enable.
                          o.setActive(true);
                          frames(1);
                      },
                      {"T:awake", "T:enable", "T:start", "T:update", "T:late", "T:disable", "T:enable", "T:update",
                       "T:late"}},
        LifecycleCase{"child_of_inactive_parent_waits",
                      [](World& w, auto frames) {
                          GameObject& parent = w.create("P");
                          parent.setActive(false);
                          GameObject& child = w.create("C", &parent);
                          child.addComponent<Recorder>();
                          frames(1);
                          g_journal->push_back("--");
                          // No frame follows, so the list ends at enable: awake and enable run
                          // inside this call, while start waits for the next frame.
                          parent.setActive(true);
                      },
                      {"--", "C:awake", "C:enable"}},
        LifecycleCase{"destroy_at_end_of_frame",
                      [](World& w, auto frames) {
                          GameObject& o = w.instantiate(recordedTemplate(w, true));
                          frames(1);
                          // The object is only marked here. It still gets update and late in the
                          // coming frame, then disable and destroy at its end, and the second
                          // frame adds nothing.
                          w.destroy(o);
                          g_journal->push_back("--");
                          frames(2);
                      },
                      {"T:awake", "T:enable", "T:start", "T:update", "T:late", "--", "T:update", "T:late",
                       "T:disable", "T:destroy"}},
        LifecycleCase{"destroy_immediately_runs_only_destroy",
                      [](World& w, auto frames) {
                          GameObject& o = w.instantiate(recordedTemplate(w, true));
                          frames(1);
                          // Unlike the deferred destroy, this one goes straight to the destroy
                          // hook without a disable before it, so cleanup placed only in onDisable
                          // would not run on this path.
                          w.destroyImmediate(o);
                          frames(1);
                      },
                      {"T:awake", "T:enable", "T:start", "T:update", "T:late", "T:destroy"}},
        LifecycleCase{"disabled_component_skips_frame_hooks",
                      [](World& w, auto frames) {
                          GameObject& o = w.instantiate(recordedTemplate(w, true));
                          frames(1);
                          // Switching off just the component gives the same journal as
                          // deactivating its object: disable, a silent frame, then enable without
                          // a second start.
                          o.getComponent<Recorder>()->setEnabled(false);
                          frames(1);
                          o.getComponent<Recorder>()->setEnabled(true);
                          frames(1);
                      },
                      {"T:awake", "T:enable", "T:start", "T:update", "T:late", "T:disable", "T:enable", "T:update",
                       "T:late"}},
        LifecycleCase{"scene_load_keeps_survivors",
                      [](World& w, auto frames) {
                          GameObject& keep = w.create("K");
                          keep.addComponent<Recorder>();
                          w.dontDestroyOnLoad(keep);
                          w.create("Old").addComponent<Recorder>();
                          frames(1);
                          g_journal->clear();
                          // The load is only queued, so the divider precedes everything. In the
                          // first frame both K and Old still update, each phase finishing for both
                          // before the next begins; then Old goes. N starts before its first
                          // update, and K gets no second awake.
                          w.loadScene("Next");
                          g_journal->push_back("--");
                          frames(2);
                      },
                      {"--", "K:update", "Old:update", "K:late", "Old:late", "Old:disable", "Old:destroy", "N:awake",
                       "N:enable", "N:start", "K:update", "N:update", "K:late", "N:late"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ObjectModel : public test::RuntimeTest {};

TEST_F(ObjectModel, HandlesTurnNullWhenTheObjectIsDestroyed) {
    GameObject& a = world().create("a");
    GameObject& b = world().create("b");
    ObjectHandle ha = a.handle(), hb = b.handle();
    world().destroyImmediate(a);
    EXPECT_FALSE(ha);
    // Only a request: the handle stays valid until the frame ends, whereas destroyImmediate above
    // empties its handle at once.
    world().destroy(b);
    EXPECT_TRUE(hb) << "a deferred destroy keeps the object until the end of the frame";
    frames(1);
    EXPECT_FALSE(hb);
    GameObject& c = world().create("c");
    EXPECT_FALSE(ha) << "a reused slot must not revive an old handle";
    EXPECT_EQ(c.handle().get(), &c);
}

TEST_F(ObjectModel, ActiveInHierarchyFollowsParents) {
    GameObject& root = world().create("root");
    GameObject& mid = world().create("mid", &root);
    GameObject& leaf = world().create("leaf", &mid);
    mid.setActive(false);
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    // A parent's state never overwrites the child's own flag, which is why activating mid again
    // brings leaf back without touching it.
    EXPECT_TRUE(leaf.activeSelf());
    mid.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    GameObject& other = world().create("other");
    other.setActive(false);
    leaf.transform().setParent(&other.transform());
    EXPECT_FALSE(leaf.activeInHierarchy()) << "moving under an inactive parent deactivates";
}

TEST_F(ObjectModel, RegistryFindsOnlyActiveComponentsInCreationOrder) {
    GameObject& t = world().createTemplate("t");
    t.addComponent<Recorder>();
    std::vector<std::string> journal;
    g_journal = &journal;
    EXPECT_EQ(world().findFirst<Recorder>(), nullptr) << "templates are not in any scene";
    GameObject& first = world().instantiate(t);
    GameObject& second = world().instantiate(t);
    first.setName("first");
    second.setName("second");
    EXPECT_EQ(world().findFirst<Recorder>(), first.getComponent<Recorder>());
    // An inactive component drops out of the search at once, so the second copy becomes the first
    // one found, with no frame needed.
    first.setActive(false);
    EXPECT_EQ(world().findFirst<Recorder>(), second.getComponent<Recorder>());
    std::vector<Recorder*> all;
    world().findAll(all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(world().countActive<Recorder>(), 1);
    world().destroyImmediate(second);
    EXPECT_EQ(world().findFirst<Recorder>(), nullptr);
    g_journal = nullptr;
}

TEST_F(ObjectModel, InstantiateClonesTheHierarchyAndItsSettings) {
    GameObject& t = world().createTemplate("ball");
    t.setTag("Ball");
    t.setLayer(3);
    GameObject& label = world().createTemplate("label", &t);
    label.transform().setLocalPosition({0, 1});
    GameObject& copy = world().instantiate(t, Vec2{5, 5}, 90);
    EXPECT_EQ(copy.tag(), "Ball");
    EXPECT_EQ(copy.layer(), 3);
    Transform* child = copy.transform().find("label");
    ASSERT_NE(child, nullptr);
    // The child must be a clone of its own; a shared one would move and change along with the
    // template.
    EXPECT_NE(&child->gameObject(), &label);
    // The child sits at (0, 1) in its parent. Turned by 90 degrees that offset becomes (-1, 0),
    // and added to (5, 5) it gives (4, 5). The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(child->position().x, 4, 1e-4) << "child follows the rotated parent";
    EXPECT_NEAR(child->position().y, 5, 1e-4);
    EXPECT_TRUE(child->gameObject().activeInHierarchy());
    EXPECT_FALSE(label.activeInHierarchy());
}

TEST_F(ObjectModel, UnknownSceneKeepsTheCurrentOne) {
    world().registerScene("A", [](World& w) { w.create("a"); });
    world().loadSceneNow("A");
    Log::Capture log;
    world().loadScene("Nowhere");
    // A queued load is acted on during a frame, so the unknown name has to survive one before the
    // old scene can be said to have stayed.
    frames(1);
    EXPECT_EQ(world().sceneName(), "A");
    EXPECT_NE(world().findObject("a"), nullptr);
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST_F(ObjectModel, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Behaviour<Faulty> {
        void update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> journal;
    g_journal = &journal;
    // The faulty object is created first because updates run in creation order; were the exception
    // to end the frame, the recorder after it would never hear its update.
    world().create("bad").addComponent<Faulty>();
    world().create("good").addComponent<Recorder>();
    Log::Capture log;
    frames(1);
    g_journal = nullptr;
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good:update"), journal.end());
}

}  // namespace
}  // namespace nf
