#pragma once
// Every component the engine knows, in registration order; the started ones, which the
// frame's passes call; and the components waiting for their start.

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr::platform {

class Engine;

class ComponentRegistry {
  public:
    explicit ComponentRegistry(Engine& engine);

    void add(Component& c);
    // Marks the component destroyed and takes it out of the lists.
    void remove(Component& c);
    void queue_start(Component& c) { pending_start_.push_back(Ref<Component>(c)); }
    // Starts the components waiting for it, and those their starts make, in order.
    void run_starts();
    // Closes the gaps the removals of this frame left.
    void compact();

    // Calls `hook` on every started component that is enabled, not destroyed and on an
    // active object, in registration order.
    template <class Hook>
    void for_each_live(Hook&& hook) {
        // Components start only between passes, so none joins the list during one.
        const std::size_t n = started_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = started_[i];
            if (!c || !c->started_ || !c->enabled_ || c->destroyed_ ||
                !c->owner_->active_in_hierarchy())
                continue;
            hook(*c);
        }
    }
    // Calls `hook` on every component not destroyed on an active object, started or not,
    // in registration order; the ones registered meanwhile too.
    template <class Hook>
    void for_each_registered(Hook&& hook) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c || c->destroyed_ || !c->owner_->active_in_hierarchy()) continue;
            hook(*c);
        }
    }

  private:
    void join_started(Component& c);

    Engine& engine_;
    std::vector<Component*> components_;  // registration order; null where removed
    // The started ones, also in registration order, null where removed: the only ones the
    // frame's passes can call, so the passes need not look at the others.
    std::vector<Component*> started_;
    std::uint64_t next_serial_ = 0;
    std::vector<Ref<Component>> pending_start_;
    std::vector<Ref<Component>> starting_;
    bool dirty_ = false;
};

}  // namespace rr::platform
