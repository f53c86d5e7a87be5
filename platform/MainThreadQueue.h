// Callbacks handed to the main thread from any thread, run when the frame drains the queue.
//
// - post() is thread-safe; drain() runs on the main thread, in posting order, everything posted before it
//   began and everything those callbacks post in turn.
// - A callback that throws is logged and skipped; the rest still run.
// - Posting allocates nothing while no more than `roomFor` callbacks wait at once.
#pragma once
#include <mutex>
#include <vector>

#include "platform/InlineCallback.h"

namespace nf::ad {

class MainThreadQueue {
public:
    MainThreadQueue();
    void post(InlineCallback callback);
    void drain();

    static constexpr std::size_t roomFor = 16;

private:
    std::mutex mutex_;
    std::vector<InlineCallback> waiting_;
    std::vector<InlineCallback> running_;
};

}  // namespace nf::ad
