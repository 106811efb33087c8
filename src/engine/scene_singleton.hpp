#pragma once
// The registration behind a scene component that game code reaches through a static
// reference (`Instance()`): the first look-up searches the loaded scenes; when the search
// itself fails, the failure is logged and a stand-in that belongs to no scene object is
// registered, so callers always get somewhere to go. A scene's own component takes over
// from a stand-in when it wakes; a second one in a scene is not registered.

#include "engine/engine.hpp"

#include <exception>
#include <iostream>
#include <memory>

namespace rr::platform {

template <class T>
class SceneSingleton {
  public:
    // The registered component, searching the loaded scenes when none is (the result may
    // be empty); a failing search registers a stand-in.
    static Ref<T> find(Ref<T>& registered) {
        if (!registered) {
            try {
                registered = engine().find_object_of_type<T>();
            } catch (const std::exception& e) {
                if (Engine::has_current())
                    game_log().error(e.what());
                else
                    std::cerr << e.what() << '\n';
                stand_in() = std::make_unique<T>();
                registered = stand_in().get();
            }
        }
        return registered;
    }

    // Called from the component's `awake`: registers `self` unless another scene
    // component already is. Returns whether `self` is the registered one.
    static bool claim(Ref<T>& registered, T& self) {
        T* current = registered.get();
        if (current == &self) return true;  // already found by a look-up
        if (current && current != stand_in().get()) return false;
        registered = &self;
        return true;
    }

    // Forgets the registration and frees any stand-in (tests running several engines).
    static void reset(Ref<T>& registered) {
        registered.reset();
        stand_in().reset();
    }

  private:
    // It has no object, so nothing in a scene owns it; it lives here until the
    // registration is reset or the program ends.
    static std::unique_ptr<T>& stand_in() {
        static std::unique_ptr<T> holder;
        return holder;
    }
};

}  // namespace rr::platform
