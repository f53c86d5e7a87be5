// Gives a plain class one lazily created instance for the life of the process, safe to ask from any thread.
#pragma once
#include <atomic>
#include <mutex>

template <class T>
class Singleton {
public:
    static T* Instance() {
        if (T* existing = _instance.load(std::memory_order_acquire)) return existing;
        std::lock_guard<std::mutex> guard(objlock);
        if (!_instance.load(std::memory_order_relaxed)) _instance.store(new T(), std::memory_order_release);
        return _instance.load(std::memory_order_relaxed);
    }

protected:
    Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex objlock;
};
