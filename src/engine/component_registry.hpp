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
    // Queues the component for its start, once.
    void queue_start(Component& c);
    // Starts the components waiting for it, and those their starts make, in order.
    void run_starts();
    // Closes the gaps the removals of this frame left.
    void compact();

    // Calls `hook` on every started component that is enabled, not destroyed and on an
    // active object, in registration order; a component whose class turns out to keep the
    // pass's hook empty leaves the pass's list.
    template <class Hook>
    void for_each_live(Pass pass, Hook&& hook) {
        const std::size_t k = 1 + static_cast<std::size_t>(pass);
        std::vector<Slot>& list = lists_[k];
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
            c = list[i].component;
            if (c && (c->hooks_absent_ & absent)) {
                list[i].component = nullptr;
                c->listed_at_[k] = Component::kUnlisted;
                note_hole(k, i);
            }
        }
    }
    // Calls `hook` on every component not destroyed on an active object, started or not,
    // in registration order; the ones registered meanwhile too.
    template <class Hook>
    void for_each_registered(Hook&& hook) {
        std::vector<Slot>& list = lists_[0];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].component;
            if (!c || c->destroyed_ || !c->owner_->active_in_hierarchy()) continue;
            hook(*c);
        }
    }

  private:
    // A component and its serial, which stays when the slot is emptied, so every list
    // stays in registration order; each component knows its slot in every list, so it
    // leaves them in constant time.
    struct Slot {
        std::uint64_t serial;
        Component* component;
    };
    static constexpr std::size_t kLists = 4;  // every component, then one per pass
    static std::uint8_t absent_bit(Pass pass) {
        switch (pass) {
            case Pass::FixedUpdate: return Component::kNoFixedUpdate;
            case Pass::Update: return Component::kNoUpdate;
            case Pass::LateUpdate: return Component::kNoLateUpdate;
        }
        return 0;
    }
    // Empties the slot of `c` in list `k`, if it has one.
    void unlist(std::size_t k, Component& c);
    void note_hole(std::size_t k, std::size_t at) {
        if (at < first_hole_[k]) first_hole_[k] = at;
        dirty_ = true;
    }
    // Tells the components of list `k` from index `from` on where they now sit.
    void renumber(std::size_t k, std::size_t from);
    // Adds the components started since the last join to the passes' lists.
    void join_started();

    Engine& engine_;
    // Every component in registration order, then the started ones in one list per pass,
    // also in registration order (the only ones the frame's passes can call, so the passes
    // need not look at the others); null where removed.
    std::vector<Slot> lists_[kLists];
    // The first emptied slot of each list, where its compaction starts; kNoHole if none.
    static constexpr std::size_t kNoHole = ~std::size_t{0};
    std::size_t first_hole_[kLists] = {kNoHole, kNoHole, kNoHole, kNoHole};
    std::vector<Slot> joining_;  // started, not yet in the passes' lists
    std::uint64_t next_serial_ = 0;
    // Components waiting for their start, in the order they asked; null where removed.
    std::vector<Component*> start_queue_;
    bool dirty_ = false;
};

}  // namespace rr::platform
