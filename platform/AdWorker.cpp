/*
 * Keeps timed tasks in one list and runs those that are due, in a steady order, either on the
 * caller's thread or on a thread that waits for rounds. For each round runDue() raises round_ and
 * sleeps until the thread's loop() has brought finished_ up to it.
 */
#include "platform/AdWorker.h"

#include <algorithm>

#include "engine/Log.h"

namespace nf::ad {

namespace {
// A task that throws must not take the worker (or the frame waiting for it) down with it.
void runGuarded(const AdWorker::Task& task) {
    try {
        task();
    } catch (const std::exception& e) {
        Log::error(std::string("ad network task failed: ") + e.what());
    } catch (...) {
        Log::error("ad network task failed");
    }
}
}  // namespace

void AdWorker::post(double dueRealTime, Task task) {
    std::lock_guard lock(mutex_);
    waiting_.push_back({dueRealTime, posted_++, std::move(task)});
}

bool AdWorker::takeDue(double now, Task& out) {
    auto first = std::min_element(waiting_.begin(), waiting_.end(), [](const Entry& a, const Entry& b) {
        // Of two tasks due at 5.0, the one posted first has the lower order and runs first.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first == waiting_.end() || first->due > now) return false;
    out = std::move(first->task);
    waiting_.erase(first);
    return true;
}

void InlineAdWorker::runDue(double now) {
    running_ = true;
    Task task;
    while (true) {
        {
            // Held only for the take: a task may call post(), which locks the same mutex.
            std::lock_guard lock(mutex_);
            if (!takeDue(now, task)) break;
        }
        runGuarded(task);
    }
    running_ = false;
}

ThreadAdWorker::ThreadAdWorker() : thread_([this] { loop(); }) {}

ThreadAdWorker::~ThreadAdWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ThreadAdWorker::runDue(double now) {
    std::unique_lock lock(mutex_);
    // Nothing due: no need to wake the worker at all, which is nearly every frame.
    const bool anyDue = std::any_of(waiting_.begin(), waiting_.end(), [now](const Entry& e) { return e.due <= now; });
    if (!anyDue) return;
    now_ = now;
    const std::uint64_t round = ++round_;
    wake_.notify_one();
    // wait() releases the mutex, without which the worker could neither take a task nor finish the
    // round.
    done_.wait(lock, [&] { return finished_ >= round; });
}

void ThreadAdWorker::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || round_ > finished_; });
        if (stopping_) return;
        Task task;
        while (takeDue(now_, task)) {
            lock.unlock();
            runGuarded(task);
            // Destroys the captures before relocking, so a destructor that posts cannot deadlock
            // and none runs after the round is reported.
            task = Task();
            lock.lock();
        }
        finished_ = round_;
        done_.notify_all();
    }
}

}  // namespace nf::ad
