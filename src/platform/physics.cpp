#include "platform/physics.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

Collider::~Collider() {
    if (registered_) engine().unregister_collider(*this);
}

void Collider::awake() {
    if (!registered_) {
        registered_ = true;
        engine().register_collider(*this);
    }
}

Collider::Bounds Collider::world_bounds() const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossy_scale());
    glm::vec3 c = t.transform_point(center);
    Bounds b{};
    b.center = c;
    if (shape_ == ColliderShape::Sphere || shape_ == ColliderShape::Circle2D) {
        float s = std::max({scale.x, scale.y, shape_ == ColliderShape::Sphere ? scale.z : 0.0f});
        b.radius = radius * s;
        b.min = c - glm::vec3(b.radius);
        b.max = c + glm::vec3(b.radius);
    } else {
        // The box's world-aligned bounds; good enough for trigger volumes.
        glm::vec3 half = 0.5f * size * scale;
        glm::mat3 r = glm::mat3_cast(t.rotation());
        glm::vec3 ext = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
        b.radius = 0.0f;
        b.min = c - ext;
        b.max = c + ext;
    }
    if (is_2d()) {
        b.min.z = -1.0f;
        b.max.z = 1.0f;
        b.center.z = 0.0f;
    }
    return b;
}

static bool is_round(ColliderShape s) {
    return s == ColliderShape::Sphere || s == ColliderShape::Circle2D;
}

bool Collider::overlaps(const Bounds& a, ColliderShape sa, const Bounds& b, ColliderShape sb) {
    bool boxes_touch = a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
                       b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
    if (!boxes_touch) return false;
    bool ra = is_round(sa), rb = is_round(sb);
    bool flat = sa == ColliderShape::Box2D || sa == ColliderShape::Circle2D;
    auto dist2 = [flat](glm::vec3 d) {
        if (flat) d.z = 0.0f;
        return glm::dot(d, d);
    };
    if (ra && rb) {
        float r = a.radius + b.radius;
        return dist2(a.center - b.center) <= r * r;
    }
    if (ra || rb) {
        const Bounds& round = ra ? a : b;
        const Bounds& box = ra ? b : a;
        glm::vec3 closest = glm::clamp(round.center, box.min, box.max);
        return dist2(round.center - closest) <= round.radius * round.radius;
    }
    return true;
}

void RigidBody::fixed_update() {
    if (is_kinematic) return;
    double dt = engine().fixed_delta_time();
    if (velocity != glm::vec3(0.0f)) transform().translate(velocity * static_cast<float>(dt), Space::World);
    if (angular_velocity != glm::vec3(0.0f))
        transform().rotate(angular_velocity * static_cast<float>(dt), Space::World);
}

}  // namespace rr::platform
