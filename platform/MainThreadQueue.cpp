/*
 * Two buffers trade places: posts fill one under the lock while drain() runs the other with the
 * lock released, so a callback may itself post.
 */
#include "platform/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace nf::ad {

MainThreadQueue::MainThreadQueue() {
    waiting_.reserve(roomFor);
    running_.reserve(roomFor);
}

void MainThreadQueue::post(InlineCallback callback) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(callback));
}

void MainThreadQueue::drain() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) return;
            running_.swap(waiting_);
        }
        for (auto& callback : running_) {
            try {
                callback();
            } catch (const std::exception& e) {
                Log::error(std::string("ad network callback failed: ") + e.what());
            } catch (...) {
                Log::error("ad network callback failed");
            }
        }
        // Emptied before the next swap, or these callbacks would run again; clear() keeps the
        // capacity for later posts.
        running_.clear();
    }
}

}  // namespace nf::ad
