// Callbacks handed to the main thread from any thread, run when the frame drains the queue.
//
// - post() is thread-safe; drain() runs on the main thread, in posting order, everything posted before it
//   began and everything those callbacks post in turn.
// - A callback that throws is logged and skipped; the rest still run.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace nf::ad {

class MainThreadQueue {
public:
    void post(std::function<void()> callback);
    void drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> waiting_;
    std::vector<std::function<void()>> running_;
};

}  // namespace nf::ad
