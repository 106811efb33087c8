#pragma once
// The colliders taking part in physics, each with its id, and the search for the 3D pairs
// whose shapes overlap (a sweep and prune over their world bounds).

#include "engine/physics/physics.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rr::platform {

// Two colliders that touch, the one of the lower id first; `key` orders pairs by ids.
struct ColliderPair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    bool operator<(const ColliderPair& o) const { return key < o.key; }

    static ColliderPair of(Collider* x, Collider* y) {
        if (x->id() > y->id()) std::swap(x, y);
        return {(std::uint64_t(x->id()) << 32) | y->id(), x, y};
    }
};

class BroadPhase {
  public:
    // Gives the collider its id and lists it; returns how many are listed.
    std::size_t add(Collider& c);
    void remove(Collider& c);
    // Whether `c` is listed under `id` (a collider made in a callback may reuse the address
    // of one destroyed in it).
    bool holds(const Collider* c, std::uint32_t id) const;
    // Counts the removals, so a step can tell that one of its callbacks destroyed a collider.
    std::uint64_t removals() const { return removals_; }
    // Every listed collider, in the order they were listed.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Appends the pairs of 3D colliders that overlap now: active and enabled, of different
    // objects, one a trigger and the other not. Unsorted.
    void find_overlaps(std::vector<ColliderPair>& out);

  private:
    // One collider's world shape for a step's search, with what the search asks of it.
    struct SweepItem {
        Collider::Bounds bounds;
        Collider* collider;
        const GameObject* object;
        std::uint32_t id;
        ColliderShape shape;
        bool trigger;
    };

    std::vector<Collider*> colliders_;
    // Working lists of the search, kept between steps so a step allocates nothing.
    std::vector<SweepItem> sweep_items_;
    std::vector<std::pair<float, std::uint32_t>> sweep_order_;  // (low end, item) on the axis
    std::uint32_t next_id_ = 1;
    std::uint64_t removals_ = 0;
};

}  // namespace rr::platform
