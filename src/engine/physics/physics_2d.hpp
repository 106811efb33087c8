#pragma once
// The 2D side of the physics, on Box2D. Every active 2D collider is a fixture on the
// body of the nearest object at or above it that carries a RigidBody (else on a body of
// its own object), so the colliders under a turning object turn with one body. Before
// each step the bodies take their objects' poses and the fixtures their colliders'
// shapes; Box2D finds the touching pairs. What a pair means (enter/stay/exit, triggers
// against solids) stays with the engine.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rr::platform {

class Collider;

class Physics2D {
  public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    void add(Collider& c);
    void remove(Collider& c);

    // Brings Box2D up to date with the scene and lists the pairs of colliders that
    // touch now, each pair once. Colliders that are hidden, disabled, or out of shape
    // (not a number, no area) touch nothing.
    void touching_pairs(std::vector<std::pair<Collider*, Collider*>>& out);

  private:
    struct World;
    std::unique_ptr<World> world_;
};

}  // namespace rr::platform
