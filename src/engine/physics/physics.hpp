#pragma once
// Colliders and rigid bodies. 3D boxes and spheres; 2D boxes, circles and convex polygons
// in the x-y plane (on Box2D, see physics_2d.hpp). Each physics step compares the
// touching pairs with the last step's: a pair of one trigger and one solid collider gets
// trigger enter/stay/exit; in 2D two solid colliders get collision enter/exit; two
// triggers ignore each other. 2D colliders under one RigidBody are one body and never
// touch each other.

#include "engine/component.hpp"
#include "engine/counted_setting.hpp"
#include "engine/transform.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rr::platform {

// Every edit of a collider's settings below and every show or hide of a collider, counted
// over the whole program: while the count stays, the colliders that stood still last step
// still stand as they did.
std::uint64_t collider_edits();
void note_collider_edit();

// One of a collider's settings: read it as a T, and assign it whole (each assignment is
// counted in collider_edits()).
template <class T>
using ColliderSetting = CountedSetting<T, note_collider_edit>;

enum class ColliderShape : std::uint8_t { Box, Sphere, Box2D, Circle2D, Polygon2D };

class Collider : public Component {
  public:
    explicit Collider(ColliderShape shape = ColliderShape::Box) : shape_(shape) {}
    ~Collider() override;

    ColliderShape shape() const { return shape_; }
    bool is_2d() const {
        return shape_ == ColliderShape::Box2D || shape_ == ColliderShape::Circle2D ||
               shape_ == ColliderShape::Polygon2D;
    }

    // Assigned whole: `size = {2, 1, 1}`, not `size.x = 2`.
    ColliderSetting<bool> is_trigger = false;
    ColliderSetting<glm::vec3> center = glm::vec3(0.0f);  // in the object's local space
    ColliderSetting<glm::vec3> size = glm::vec3(1.0f);    // box edges (local, before scale)
    // A sphere's or circle's, scaled by the largest scale component.
    ColliderSetting<float> radius = 0.5f;

    // 3D colliders: the world-space shape used for overlap tests, an axis-aligned box
    // around it for the quick test, and the oriented box (or the radius) for the exact one.
    struct Bounds {
        glm::vec3 min, max, center;
        float radius;       // for spheres; 0 for boxes
        glm::vec3 axis[3];  // boxes: the box's own axes in the world (unit length)
        glm::vec3 half;     // boxes: half the edge lengths along those axes
    };
    Bounds world_bounds() const;
    // The same, written into `out` (the physics step fills its working list in place).
    void world_bounds(Bounds& out) const;
    static bool overlaps(const Bounds& a, ColliderShape sa, const Bounds& b, ColliderShape sb);

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    std::uint32_t id() const { return id_; }

  private:
    friend class BroadPhase;
    void compute_world_bounds(Bounds& out) const;
    // world_bounds, and whether they are the ones worked out last time (nothing moved).
    bool refresh_world_bounds(Bounds& out) const;
    ColliderShape shape_;
    // The last world shape worked out, and what it was worked out from: a collider that
    // stands still is not worked out again every step.
    struct CachedBounds {
        Bounds bounds;
        WorldStamp stamp;
        glm::vec3 center, size;
        float radius;
        bool valid = false;
    };
    mutable CachedBounds cached_;
    std::uint32_t id_ = 0;
    // The broad phase's: the steps this collider has stood still, and whether it counts
    // among the standing ones.
    std::uint16_t still_steps_ = 0;
    bool standing_ = false;
    bool registered_ = false;
};

// Convenience shapes with the conventional names.
class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ColliderShape::Box) {}
};
class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
};
class BoxCollider2D : public Collider {
  public:
    BoxCollider2D() : Collider(ColliderShape::Box2D) {}
};
class CircleCollider2D : public Collider {
  public:
    CircleCollider2D() : Collider(ColliderShape::Circle2D) {}
};
// A convex polygon: its corners in the object's local x-y plane, offset by `center`.
// The convex hull of the points counts, with at most 8 corners.
class PolygonCollider2D : public Collider {
  public:
    PolygonCollider2D() : Collider(ColliderShape::Polygon2D) {}
    std::vector<glm::vec2> points;
};

// A body the physics moves. Kinematic bodies are moved only by code; non-kinematic
// ones integrate their velocity each physics step. There is no gravity or collision
// response: the movement stand-ins drive bodies themselves. In 2D the colliders at and
// below its object form one body, which turns and moves with the object.
class RigidBody : public Component {
  public:
    bool is_kinematic = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 angular_velocity{0.0f};  // degrees per second about world axes

    void fixed_update() override;
};

}  // namespace rr::platform
