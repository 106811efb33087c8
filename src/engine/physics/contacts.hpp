#pragma once
// The contacts between colliders from one physics step to the next: the pairs touching
// now (the broad phase's 3D overlaps and Box2D's 2D contacts) compared with the last
// step's, and enter/stay/exit sent to the components of both objects.

#include "engine/physics/broad_phase.hpp"
#include "engine/physics/physics_2d.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rr::platform {

class Engine;

class Contacts {
  public:
    Contacts(Engine& engine, BroadPhase& broad_phase);

    // A collider the broad phase has just listed as the `count`th.
    void add(Collider& c, std::size_t count);
    // A collider going: it leaves Box2D and its pairs say nothing more.
    void remove(Collider& c);
    // One physics step's contacts, after the fixed updates.
    void step();

  private:
    enum class Event { Enter, Stay, Exit };

    void find_pairs(std::vector<ColliderPair>& out);
    // Forgets the last step's pairs of the colliders removed since.
    void drop_removed();
    void dispatch(const ColliderPair& p, Event ev);

    Engine& engine_;
    BroadPhase& broad_phase_;
    Physics2D physics_2d_;  // the 2D colliders' shapes and contacts
    std::vector<ColliderPair> pairs_, new_pairs_;
    // Working lists of the step, kept between steps so a step allocates nothing.
    std::vector<std::pair<Collider*, Collider*>> touching_2d_;
    std::vector<std::pair<ColliderPair, Event>> events_;
    std::size_t room_ = 0;  // the colliders the lists have room for
    std::uint64_t seen_removals_ = 0;  // the broad phase's count at the last drop_removed
};

}  // namespace rr::platform
