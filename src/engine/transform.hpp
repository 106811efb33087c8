#pragma once
// Position, rotation and scale of a scene object, local to its parent and in the world.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>

namespace rr::platform {

class GameObject;

enum class Space { Self, World };

class Transform;

// Where a transform stood in the world when it was stamped: the chain of transforms from
// it up to its root, each with its count of changes. A world-space result worked out then
// still holds while the chain and every count are the same.
struct WorldStamp {
    static constexpr std::size_t kMaxDepth = 8;
    const Transform* chain[kMaxDepth] = {};
    std::uint32_t changes[kMaxDepth] = {};
    std::size_t depth = 0;  // 0: stamps nothing
};

// Hears of every change to the transforms that watch it: those marked with its current
// generation. Moving on to a new generation forgets them all at once. The physics keeps
// one, so colliders that stand still need no look each step.
struct TransformWatch {
    std::uint32_t generation = 1;
    std::uint32_t changes = 0;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(glm::vec3 p) {
        local_position_ = p;
        changed();
    }
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(glm::quat q) {
        local_rotation_ = glm::normalize(q);
        changed();
    }
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(glm::vec3 s) {
        local_scale_ = s;
        changed();
    }
    // Euler angles in degrees (x, y, z), applied z, then x, then y.
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(glm::vec3 degrees);

    glm::vec3 position() const;
    void set_position(glm::vec3 world);
    glm::quat rotation() const;
    void set_rotation(glm::quat world);
    glm::vec3 euler_angles() const;
    void set_euler_angles(glm::vec3 degrees);
    glm::vec3 lossy_scale() const;

    glm::mat4 local_to_world() const;
    glm::vec3 transform_point(glm::vec3 local) const;
    glm::vec3 inverse_transform_point(glm::vec3 world) const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(glm::vec3 delta, Space space = Space::Self);
    // Rotates by Euler angles in degrees, about the object's own axes or the world's.
    void rotate(glm::vec3 degrees, Space space = Space::Self) {
        // Most turns are about one of the object's own axes (a wheel, a fan, a coin); where
        // the call names the axis, this test folds away.
        if (space == Space::Self) {
            if (degrees.x == 0.0f && degrees.z == 0.0f) return turn_self(1, degrees.y);
            if (degrees.y == 0.0f && degrees.z == 0.0f) return turn_self(0, degrees.x);
            if (degrees.x == 0.0f && degrees.y == 0.0f) return turn_self(2, degrees.z);
        }
        rotate_any(degrees, space);
    }
    // Rotates position and orientation about `axis` through the world point `point`.
    void rotate_around(glm::vec3 point, glm::vec3 axis, float degrees);
    void look_at(glm::vec3 world_target, glm::vec3 world_up = {0, 1, 0});

    // Whether the world placement is still the one `stamp` recorded; and recording it.
    // A transform deeper than a stamp holds is never the same (returns false).
    bool same_world_as(const WorldStamp& stamp) const;
    bool stamp_world(WorldStamp& stamp) const;
    // Counts every later change of this transform (its placement or its parent) in `w`,
    // until `w` moves on to a new generation.
    void watch(TransformWatch& w) const {
        watch_ = &w;
        watched_in_ = w.generation;
    }
    // The object moved under another parent: its world placement changed.
    void parent_changed() { changed(); }

    static glm::quat euler_to_quat(glm::vec3 degrees);
    static glm::vec3 quat_to_euler(glm::quat q);

  private:
    // About one own axis (0 x, 1 y, 2 z); and any turn.
    void turn_self(int axis, float degrees);
    void rotate_any(glm::vec3 degrees, Space space);

    GameObject& owner_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    std::uint32_t changes_ = 0;  // every change of the local placement counts one
    mutable std::uint32_t watched_in_ = 0;
    mutable TransformWatch* watch_ = nullptr;
    void changed() {
        ++changes_;
        if (watch_ && watched_in_ == watch_->generation) ++watch_->changes;
    }
};

}  // namespace rr::platform
