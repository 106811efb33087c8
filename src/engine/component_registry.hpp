#pragma once
// Every component the engine knows, in registration order; the started ones, which the
// frame's passes call, in one list per pass; and the components waiting for their start.

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr::platform {

class Engine;

// The frame's passes over the started components.
enum class Pass : std::uint8_t { FixedUpdate, Update, LateUpdate };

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
    // active object, in registration order; a component whose class turns out to keep the
    // pass's hook empty leaves the pass's list.
    template <class Hook>
    void for_each_live(Pass pass, Hook&& hook) {
        std::vector<Slot>& list = passes_[static_cast<std::size_t>(pass)];
        const std::uint8_t absent = absent_bit(pass);
        // Components start only between passes, so none joins the list during one.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i].component;
            if (!c || !c->started_ || !c->enabled_ || c->destroyed_ ||
                !c->owner_->active_in_hierarchy())
                continue;
            hook(*c);
            // Read the slot again: the call may have destroyed the component.
            if (list[i].component && (list[i].component->hooks_absent_ & absent)) {
                list[i].component = nullptr;
                dirty_ = true;
            }
        }
    }
    // Calls `hook` on every component not destroyed on an active object, started or not,
    // in registration order; the ones registered meanwhile too.
    template <class Hook>
    void for_each_registered(Hook&& hook) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].component;
            if (!c || c->destroyed_ || !c->owner_->active_in_hierarchy()) continue;
            hook(*c);
        }
    }

  private:
    // A component and its serial, which stays when the slot is emptied, so every list
    // stays sorted by serial and a component is found by a binary search.
    struct Slot {
        std::uint64_t serial;
        Component* component;
    };
    static constexpr std::size_t kPasses = 3;
    static std::uint8_t absent_bit(Pass pass) {
        switch (pass) {
            case Pass::FixedUpdate: return Component::kNoFixedUpdate;
            case Pass::Update: return Component::kNoUpdate;
            case Pass::LateUpdate: return Component::kNoLateUpdate;
        }
        return 0;
    }
    // Empties the slot of `c` in `list`, if it has one.
    static bool clear_slot(std::vector<Slot>& list, const Component& c);
    // Adds the components started since the last join to the passes' lists.
    void join_started();

    Engine& engine_;
    std::vector<Slot> components_;  // registration order; null where removed
    // The started ones, one list per pass, each in registration order, null where removed:
    // the only ones the frame's passes can call, so the passes need not look at the others.
    std::vector<Slot> passes_[kPasses];
    std::vector<Slot> joining_;  // started, not yet in the passes' lists
    std::uint64_t next_serial_ = 0;
    std::vector<Ref<Component>> pending_start_;
    std::vector<Ref<Component>> starting_;
    bool dirty_ = false;
};

}  // namespace rr::platform
