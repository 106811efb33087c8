#pragma once
// A component looked up once and kept: what `o.get_component<T>()` gives, without the walk
// over the object's components every frame. The one kept is dropped once it is destroyed
// (a new one is looked up then), and one kept for another object is never given.

#include "engine/game_object.hpp"
#include "engine/object.hpp"

namespace rr::platform {

template <class T>
class CachedComponent {
  public:
    T* on(const GameObject& o) {
        // A component added later comes after the kept one, so the first one stays the first.
        if (T* t = found_.get(); t && &t->game_object() == &o) return t;
        T* t = o.get_component<T>();
        found_ = t;
        return t;
    }

  private:
    Ref<T> found_;
};

}  // namespace rr::platform
