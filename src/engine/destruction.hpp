#pragma once
// The engine's destruction: objects and components doomed for the end of the frame, objects
// destroyed at once, and the memory of those kept while game code may still run on them.

#include "engine/object.hpp"

#include <memory>
#include <vector>

namespace rr::platform {

class Component;
class Engine;
class GameObject;

class Destruction {
  public:
    explicit Destruction(Engine& engine);
    ~Destruction();
    Destruction(const Destruction&) = delete;
    Destruction& operator=(const Destruction&) = delete;

    // Marks a stretch in which game code runs (a callback, a sequence step): objects
    // destroyed at once meanwhile keep their memory until no such stretch is open.
    class CallbackScope {
      public:
        explicit CallbackScope(Destruction& d) : d_(d) { ++d_.callback_depth_; }
        ~CallbackScope() { --d_.callback_depth_; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

      private:
        Destruction& d_;
    };

    // At the end of the frame (finish_doomed).
    void doom(GameObject& obj);
    void doom(Component& c);
    // At once: on_disable and on_destroy run, the object leaves the hierarchy and every
    // reference to it reads empty; the memory goes now, or once no callback is running.
    void destroy_now(GameObject& obj);
    // Destroys what is doomed, and what that dooms in turn, then releases what it can.
    void finish_doomed();
    // Frees the objects destroyed at once from inside callbacks, once none is running.
    void release();
    // Frees them whatever runs (the engine is ending).
    void release_all() { destroyed_.clear(); }
    // A component's on_destroy, once, if it woke.
    void end(Component& c);

  private:
    Engine& engine_;
    std::vector<Ref<GameObject>> doomed_objects_;
    std::vector<Ref<Component>> doomed_components_;
    // Objects destroyed at once from inside a callback, dead but not yet freed.
    std::vector<std::unique_ptr<GameObject>> destroyed_;
    int callback_depth_ = 0;
};

}  // namespace rr::platform
