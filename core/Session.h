// State that outlives a scene load but not the run: the restart flag, the last game's weapons, the draw
// counter, the weapon catalogue.
// - Each kind of state is a component of its own on one object, "Session", that survives scene loads; it is
//   made on first use.
// - A new runtime starts with none, so every test gets fresh state without resetting anything by hand.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

class Session : public nf::Behaviour<Session> {
public:
    template <class State>
    static State& get() {
        nf::World& world = nf::World::current();
        Session* session = world.findFirst<Session>();
        if (!session) {
            nf::GameObject& holder = world.create("Session");
            world.dontDestroyOnLoad(holder);
            session = &holder.addComponent<Session>();
        }
        if (State* state = session->getComponent<State>()) return *state;
        return session->gameObject().addComponent<State>();
    }
};
