#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Log.h"
#include "platform/MainThreadQueue.h"

namespace nf::ad {
namespace {

// What a callback captured lives exactly as long as the callback: moved along the queue without copies, let go
// once it has run, and never freed twice.
TEST(MainThreadQueue, RunsInPostingOrderAndLetsGoOfEachCallbacksCapturesOnceItRan) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    auto held = std::make_shared<int>(7);
    queue.post([&ran, held] { ran.push_back("first " + std::to_string(*held)); });
    queue.post([&] {
        ran.push_back("second");
        queue.post([&ran] { ran.push_back("posted while draining"); });
    });
    EXPECT_EQ(held.use_count(), 2) << "one callback holds it, moved in without a copy";
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first 7", "second", "posted while draining"}));
    EXPECT_EQ(held.use_count(), 1) << "let go once it ran";
    queue.drain();
    EXPECT_EQ(ran.size(), 3u) << "each runs once";
}

TEST(MainThreadQueue, AThrowingCallbackIsLoggedAndTheRestStillRun) {
    MainThreadQueue queue;
    int after = 0;
    queue.post([] { throw std::runtime_error("broken listener"); });
    queue.post([&] { ++after; });
    Log::Capture log;
    queue.drain();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.count("broken listener"), 1);
}

// The network posts its answers in the middle of play.
TEST(MainThreadQueue, PostingAndDrainingAsManyAsItHasRoomForAllocatesNothing) {
    MainThreadQueue queue;
    auto held = std::make_shared<std::string>("a reward name longer than the short-string buffer");
    int ran = 0;
    const std::size_t before = bench::heapAllocations();
    for (std::size_t i = 0; i < MainThreadQueue::roomFor; ++i)
        queue.post([&ran, held, weak = std::weak_ptr<std::string>(held)] { ran += weak.lock() == held; });
    queue.drain();
    EXPECT_EQ(bench::heapAllocations() - before, 0u);
    EXPECT_EQ(ran, int(MainThreadQueue::roomFor));
}

}  // namespace
}  // namespace nf::ad
