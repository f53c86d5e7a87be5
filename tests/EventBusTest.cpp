/*
 * Checks how code hears of events: by name through EventManager, by frame hook through MonoEvent's
 * callback lists, and by type through StaticEvent. It also checks how MonoEvent::Instance() finds
 * or makes its object. The bus tests register listeners that log what reaches them, fire an event
 * and compare the logs. Registrations and the quitting flag outlive a single test, so event names
 * are made unique for each test and the flag is reset around each singleton test.
 */
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "core/MonoEvent.h"
#include "core/StaticEvent.h"
#include "engine/GameObject.h"
#include "tests/TestRuntime.h"

namespace {

struct Received {
    std::string name;
    std::string text;
};

// Logs each delivery and can then misbehave on request. Several listeners may share one order
// list, which the test owns; it shows who was called before whom, while received belongs to one
// listener.
class Listener : public IEventListener {
public:
    explicit Listener(std::string id, std::vector<std::string>* order = nullptr) : id_(std::move(id)), order_(order) {}
    void OnEvent(const std::string& eventName, const EventData& data) override {
        const std::string* s = eventString(data);
        // Data without a string is read as an integer and logged in decimal, so a test has to fire
        // one of these two kinds.
        received.push_back({eventName, s ? *s : std::to_string(*eventInt(data))});
        if (order_) order_->push_back(id_);
        // Run last, so that a hook that throws or changes the registrations still leaves this
        // delivery in the log.
        if (onEvent) onEvent();
    }
    std::vector<Received> received;
    std::function<void()> onEvent;

private:
    std::string id_;
    std::vector<std::string>* order_;
};

// A scene object that listens, as the game's screens and the cannon do.
class ListeningComponent : public nf::Behaviour<ListeningComponent>, public IEventListener {
public:
    std::vector<std::string>* order = nullptr;
    std::string id;
    void OnEvent(const std::string&, const EventData&) override { order->push_back(id); }
};

class EventBus : public nf::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        EventManager::Init();
    }
    // The bus lives for the process; each test uses names of its own.
    std::string name(const char* base) {
        // In the first test below, name("E") gives "E.DeliversToEveryListenerInRegistrationOrder".
        // The listeners are locals that the tests leave registered, so a shared name would mix
        // those of one test into the next.
        return std::string(base) + "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
};

TEST_F(EventBus, DeliversToEveryListenerInRegistrationOrder) {
    std::vector<std::string> order;
    Listener a("a", &order), b("b", &order);
    EventManager::RegisterEvent(name("E"), &a);
    EventManager::RegisterEvent(name("E"), &b);
    EventManager::FireEvent(name("E"), {EventValue{std::int32_t(1)}});
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0].name, name("E"));
    EXPECT_EQ(a.received[0].text, "1");
}

TEST_F(EventBus, UnknownNamesAndOtherCasesAreSilent) {
    Listener ads("ads");
    EventManager::RegisterEvent(name("ADS"), &ads);
    nf::Log::Capture log;
    // Differs from the registered name only in the case of its first part, so a lookup that
    // ignored case would deliver here.
    EventManager::FireEvent(name("ads"), {EventValue{std::int32_t(1)}});
    EventManager::FireEvent(name("nobody"), {EventValue{std::string("x")}});
    EXPECT_TRUE(ads.received.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EventBus, TwiceRegisteredHearsTwiceAndOneRemovalLeavesOne) {
    Listener a("a");
    EventManager::RegisterEvent(name("E"), &a);
    EventManager::RegisterEvent(name("E"), &a);
    EventManager::FireEvent(name("E"), {EventValue{std::string("x")}});
    EXPECT_EQ(a.received.size(), 2u);
    EventManager::RemoveEvent(name("E"), &a);
    EventManager::FireEvent(name("E"), {EventValue{std::string("y")}});
    // The two from the first firing plus one: a removal takes a single registration, not all those
    // of the listener.
    EXPECT_EQ(a.received.size(), 3u);
    EventManager::RemoveEvent(name("unknown"), &a);  // changes nothing
}

TEST_F(EventBus, ASecondInitKeepsTheRegistrations) {
    Listener a("a");
    EventManager::RegisterEvent(name("E"), &a);
    EventManager::Init();
    EventManager::FireEvent(name("E"), {EventValue{std::string("x")}});
    // Exactly one: the second Init() neither dropped the registration nor doubled it.
    EXPECT_EQ(a.received.size(), 1u);
}

TEST_F(EventBus, AThrowingListenerEndsTheDispatchAndReachesTheSender) {
    Listener a("a"), b("b");
    a.onEvent = [] { throw std::runtime_error("listener failed"); };
    EventManager::RegisterEvent(name("E"), &a);
    EventManager::RegisterEvent(name("E"), &b);
    EXPECT_THROW(EventManager::FireEvent(name("E"), {EventValue{std::string("x")}}), std::runtime_error);
    // b is registered after a, so its empty log shows that the dispatch stopped at the throw.
    EXPECT_TRUE(b.received.empty());
}

TEST_F(EventBus, ChangingTheListBeingFiredEndsTheDispatch) {
    Listener a("a"), b("b"), late("late");
    // Registers under the very name being fired, so the list changes while the bus is going
    // through it.
    a.onEvent = [&] { EventManager::RegisterEvent(name("E"), &late); };
    EventManager::RegisterEvent(name("E"), &a);
    EventManager::RegisterEvent(name("E"), &b);
    EXPECT_THROW(EventManager::FireEvent(name("E"), {EventValue{std::string("x")}}), std::logic_error);
    EXPECT_TRUE(b.received.empty());
    // Without this, a would register late once more during the second firing and end that dispatch
    // as well.
    a.onEvent = nullptr;
    EventManager::FireEvent(name("E"), {EventValue{std::string("y")}});
    EXPECT_EQ(b.received.size(), 1u) << "the bus works normally afterwards";
    EXPECT_EQ(late.received.size(), 1u) << "the registration itself was made";
}

TEST_F(EventBus, ListenersOfADestroyedSceneAreNeverCalled) {
    std::vector<std::string> order;
    auto listen = [&](const char* id) {
        auto& c = world().create(id).addComponent<ListeningComponent>();
        c.order = &order;
        c.id = id;
        EventManager::RegisterEvent(name("E"), &c);
        return &c;
    };
    // The new scene registers its listeners under the same name while it loads. "old" was
    // registered before them and never removed, so if it were still called it would come first in
    // the order.
    world().registerScene("Again", [&](nf::World&) { listen("new1"); listen("new2"); });
    listen("old");
    world().loadSceneNow("Again");
    EventManager::FireEvent(name("E"), {EventValue{std::string("x")}});
    EXPECT_EQ(order, (std::vector<std::string>{"new1", "new2"}));
}

// Two callbacks told apart by their target; one of them added twice, so that order and which occurrence a
// removal takes can both be seen.
TEST_F(EventBus, EachMonoEventListRunsInOrderOnItsOwnHookAndRemovesTheLatestOccurrence) {
    using Add = void (MonoEvent::*)(MonoEvent::Callback);
    using Hook = void (MonoEvent::*)();
    // Pointers to members let the same steps run over all four lists; add, remove and hook of a
    // row belong to one list.
    struct Case {
        const char* list;
        Add add, remove;
        Hook hook;
    };
    const Case cases[] = {
        {"UPDATE", &MonoEvent::AddUpdate, &MonoEvent::RemoveUpdate, &MonoEvent::update},
        {"FIXEDUPDATE", &MonoEvent::AddFixedUpdate, &MonoEvent::RemoveFixedUpdate, &MonoEvent::fixedUpdate},
        {"ONGUI", &MonoEvent::AddOnGUI, &MonoEvent::RemoveOnGUI, &MonoEvent::onGUI},
        {"LATEUPDATE", &MonoEvent::AddLateUpdate, &MonoEvent::RemoveLateUpdate, &MonoEvent::lateUpdate},
    };
    // Both callbacks use the same function, so only the address of their mark tells a from b.
    struct Mark {
        std::string* calls;
        char id;
    };
    auto record = [](void* target) {
        auto* m = static_cast<Mark*>(target);
        *m->calls += m->id;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::string calls;
        Mark a{&calls, 'a'}, b{&calls, 'b'};
        const MonoEvent::Callback ca{record, &a}, cb{record, &b};
        auto& hub = world().create(c.list).addComponent<MonoEvent>();
        (hub.*c.add)(ca);
        (hub.*c.add)(cb);
        (hub.*c.add)(ca);
        // The three other hooks run first, while the list under test is already filled; a hook
        // wired to the wrong list would leave letters in calls.
        for (const Case& other : cases)
            if (other.hook != c.hook) (hub.*other.hook)();
        EXPECT_EQ(calls, "") << "the other hooks run only their own lists";
        (hub.*c.hook)();
        EXPECT_EQ(calls, "aba");
        calls.clear();
        (hub.*c.remove)(ca);
        (hub.*c.hook)();
        // From a, b, a the last entry goes. Had the first one been taken, the calls would read
        // "ba".
        EXPECT_EQ(calls, "ab") << "the later a went, the earlier one kept its place";
        calls.clear();
        (hub.*c.remove)(ca);
        (hub.*c.remove)(ca);  // nothing left to remove
        (hub.*c.hook)();
        EXPECT_EQ(calls, "b");
    }
}

// Adds and removals racing on four threads: every one of them lands, none is lost to another's swap.
TEST(MonoEventLists, AddsAndRemovalsFromManyThreadsAtOnceAllTakeEffect) {
    constexpr int threads = 4, each = 1000;
    MonoEvent::CallbackList list;
    // Each of the 4000 callbacks gets a byte of its own as target, so that all of them differ and
    // each removal has exactly one entry to find. The vectors have their full size before a thread
    // starts, so the addresses stay put.
    std::vector<std::vector<char>> targets(threads, std::vector<char>(each));
    const auto nothing = [](void*) {};
    std::atomic<int> ready = 0;
    auto race = [&](bool adding) {
        ready = 0;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                // Each thread waits until all four have arrived. Otherwise the first could be
                // through its 1000 calls before the last one starts, and nothing would race.
                ++ready;
                while (ready < threads) std::this_thread::yield();
                for (char& target : targets[std::size_t(t)]) {
                    const MonoEvent::Callback c{nothing, &target};
                    adding ? list.add(c) : list.remove(c);
                }
            });
        // All threads have ended before the caller reads size(), so the count is final.
        for (std::thread& w : workers) w.join();
    };
    race(true);
    EXPECT_EQ(list.size(), std::size_t(threads * each));
    race(false);
    EXPECT_EQ(list.size(), 0u);
}

// A handler that throws must not leave the event thinking it is still being raised: handlers removed later
// are then let go at once, as the raise is over.
TEST(StaticEventTest, AHandlerThatThrowsReachesTheRaiserAndTheEventStaysWhole) {
    StaticEvent<int> event;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::vector<int> heard;
    // The move makes the handler the only owner of the value, so watch expires exactly when the
    // event destroys that handler.
    const auto keeper = event.add([held = std::move(held)](int) {});
    event.add([](int v) {
        if (v < 0) throw std::runtime_error("bad value");
    });
    const auto listener = event.add([&](int v) { heard.push_back(v); });
    EXPECT_THROW(event.raise(-1), std::runtime_error);
    EXPECT_TRUE(heard.empty()) << "the raise ended at the failing handler";
    // Done after the failed raise: an event that still believed it was being raised would hold on
    // to the handler, and watch would not have expired.
    event.remove(keeper);
    EXPECT_TRUE(watch.expired()) << "the removed handler was let go";
    event.raise(2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    event.remove(listener);
    // Of the three handlers added, only the one that throws on negative values is left.
    EXPECT_EQ(event.size(), 1u);
}

class MonoSingletonTest : public nf::test::RuntimeTest {
protected:
    // Every runtime that ends runs the quit hooks, so each test starts from a running application.
    void SetUp() override {
        RuntimeTest::SetUp();
        MonoEvent::ApplicationIsQuitting = false;
    }
    void TearDown() override {
        // A test that called quit() has set the flag. It is cleared before the base takes the
        // runtime down, and SetUp clears it again in case the teardown sets it.
        MonoEvent::ApplicationIsQuitting = false;
        RuntimeTest::TearDown();
    }
};

TEST_F(MonoSingletonTest, CreatesANamedSurvivingObjectWhenNoneExists) {
    MonoEvent* hub = MonoEvent::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject().name(), "(singleton) MonoEvent");
    EXPECT_TRUE(hub->gameObject().survivesSceneLoads());
    // The second call has to find the object made by the first instead of making another.
    EXPECT_EQ(MonoEvent::Instance(), hub);
}

TEST_F(MonoSingletonTest, TwoInTheSceneWarnsAndReturnsTheFirst) {
    auto& first = world().create("one").addComponent<MonoEvent>();
    world().create("two").addComponent<MonoEvent>();
    nf::Log::Capture log;
    EXPECT_EQ(MonoEvent::Instance(), &first);
    EXPECT_TRUE(log.contains("[Singleton] MonoEvent should never be more than 1 in scene!"));
}

TEST_F(MonoSingletonTest, AfterQuitItReturnsNothingAndCreatesNothing) {
    world().create("hub").addComponent<MonoEvent>();
    world().quit();
    nf::Log::Capture log;
    EXPECT_EQ(MonoEvent::Instance(), nullptr);
    EXPECT_TRUE(log.contains(
        "[Singleton] MonoEvent already destroyed on application quit. Won't create again - returning null."));
    // Shows that the null came without an object being created on the side.
    EXPECT_EQ(world().findObject("(singleton) MonoEvent"), nullptr);
}

TEST_F(MonoSingletonTest, AFoundInstanceEndsWithItsScene) {
    world().registerScene("Fresh", [](nf::World&) {});
    auto& inScene = world().create("hub").addComponent<MonoEvent>();
    EXPECT_EQ(MonoEvent::Instance(), &inScene);
    world().loadSceneNow("Fresh");
    // The hub found before went with its scene, so a remembered pointer to it must not come back.
    // "Fresh" holds no hub, so a new object is made and has the singleton's name.
    MonoEvent* next = MonoEvent::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "(singleton) MonoEvent");
}

}  // namespace
