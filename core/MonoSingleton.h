// Gives a component class exactly one instance in the running scenes, found or created on first use.
#pragma once
#include <mutex>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeInfo.h"
#include "engine/World.h"

// Looks for a T in the world on first use, creates a holder object that survives scene loads if
// there is none, and caches it in a Ref. If that object is destroyed, the next Instance() call
// searches again. Two or more active ones are only logged, and the first found is used. After
// onApplicationQuit the result is null, so late callers must check it. The mutex is not recursive:
// nothing run during the search or creation may call Instance() for the same T.
template <class T>
class MonoSingleton : public nf::Behaviour<T> {
public:
    static inline bool ApplicationIsQuitting = false;

    static T* Instance() {
        if (ApplicationIsQuitting) {
            nf::Log::dev("[Singleton] " + std::string(nf::qualifiedName<T>()) +
                         " already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            nf::World& world = nf::World::current();
            _instance = world.findFirst<T>();
            if (world.countActive<T>() >= 2) {
                nf::Log::dev("[Singleton] " + std::string(nf::className<T>()) + " should never be more than 1 in scene!");
            } else if (!_instance) {
                nf::GameObject& holder = world.create("(singleton) " + std::string(nf::qualifiedName<T>()));
                _instance = &holder.addComponent<T>();
                if (isGolbal && !world.quitting()) world.dontDestroyOnLoad(holder);
            }
        }
        return _instance.get();
    }

    void onApplicationQuit() override { ApplicationIsQuitting = true; }

private:
    static inline nf::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline const bool isGolbal = true;
};
