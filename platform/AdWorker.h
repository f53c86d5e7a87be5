// Where the local ad network does its work: after a delay of real time, on a worker of its own.
//
// - Tasks run in the order of their due time, ties in the order they were posted.
// - A task runs only inside runDue(now) on the main thread, which returns once every task due by then has run,
//   including tasks posted by tasks for the same moment: the network's answers land in a known frame, and
//   headless runs stay repeatable.
// - ThreadAdWorker runs the tasks on its own thread (the main thread waits meanwhile); InlineAdWorker runs them
//   on the calling thread, for builds without threads. The network's logic only sees this interface.
// - Destroying a worker drops the tasks still waiting; a thread worker joins its thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/InlineCallback.h"

namespace nf::ad {

class AdWorker {
public:
    using Task = InlineCallback;
    virtual ~AdWorker() = default;
    // Thread-safe; a task may post more.
    void post(double dueRealTime, Task task);
    virtual void runDue(double now) = 0;
    // True while the calling code runs as one of this worker's tasks.
    virtual bool onWorker() const = 0;

protected:
    struct Entry {
        double due;
        std::uint64_t order;
        Task task;
    };
    // Takes out the earliest task due by now, if any; the caller holds mutex_.
    bool takeDue(double now, Task& out);

    std::mutex mutex_;
    std::vector<Entry> waiting_;
    std::uint64_t posted_ = 0;
};

class InlineAdWorker final : public AdWorker {
public:
    void runDue(double now) override;
    bool onWorker() const override { return running_; }

private:
    bool running_ = false;
};

class ThreadAdWorker final : public AdWorker {
public:
    ThreadAdWorker();
    ~ThreadAdWorker() override;
    void runDue(double now) override;
    bool onWorker() const override { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void loop();

    std::condition_variable wake_;
    std::condition_variable done_;
    double now_ = 0;
    std::uint64_t round_ = 0;      // asked for by runDue
    std::uint64_t finished_ = 0;   // completed by the worker
    bool stopping_ = false;
    std::thread thread_;           // last: starts once the state above exists
};

// The worker of this build: a thread of its own on the desktop. The browser build runs no threads: there the
// tasks run inline when the frame asks for them, the frame's real-time clock standing in for a timer.
std::unique_ptr<AdWorker> makeAdWorker();

}  // namespace nf::ad
