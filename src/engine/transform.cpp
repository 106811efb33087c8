#include "engine/transform.hpp"

#include "engine/game_object.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace rr::platform {

namespace {
// z first, then x, then y: q = qy * qx * qz, multiplied out. Turns are often about one
// axis only, so zero angles skip their sine and cosine.
inline glm::quat euler_quat(glm::vec3 d) {
    auto half = [](float deg, float& s, float& c) {
        if (deg == 0.0f) {
            s = 0.0f;
            c = 1.0f;
        } else {
            float h = glm::radians(deg) * 0.5f;
            s = std::sin(h);
            c = std::cos(h);
        }
    };
    float sx, cx, sy, cy, sz, cz;
    half(d.x, sx, cx);
    half(d.y, sy, cy);
    half(d.z, sz, cz);
    return glm::quat(cx * cy * cz + sx * sy * sz,   // w
                     sx * cy * cz + cx * sy * sz,   // x
                     cx * sy * cz - sx * cy * sz,   // y
                     cx * cy * sz - sx * sy * cz);  // z
}
}  // namespace

glm::quat Transform::euler_to_quat(glm::vec3 d) {
    return euler_quat(d);
}

glm::vec3 Transform::quat_to_euler(glm::quat q) {
    // Inverse of euler_to_quat (Y-X-Z order), angles in [0, 360).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::vec3 Transform::local_euler_angles() const {
    return quat_to_euler(local_rotation_);
}
void Transform::set_local_euler_angles(glm::vec3 d) {
    local_rotation_ = euler_to_quat(d);
    changed();
}

glm::mat4 Transform::local_to_world() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_) *
                  glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
    if (GameObject* p = owner_.parent()) return p->transform().local_to_world() * m;
    return m;
}

glm::vec3 Transform::position() const {
    GameObject* p = owner_.parent();
    if (!p) return local_position_;
    return p->transform().transform_point(local_position_);
}

void Transform::set_position(glm::vec3 world) {
    GameObject* p = owner_.parent();
    local_position_ = p ? p->transform().inverse_transform_point(world) : world;
    changed();
}

glm::quat Transform::rotation() const {
    GameObject* p = owner_.parent();
    return p ? glm::normalize(p->transform().rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_rotation(glm::quat world) {
    GameObject* p = owner_.parent();
    local_rotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
    changed();
}

glm::vec3 Transform::euler_angles() const {
    return quat_to_euler(rotation());
}
void Transform::set_euler_angles(glm::vec3 d) {
    set_rotation(euler_to_quat(d));
}

glm::vec3 Transform::lossy_scale() const {
    GameObject* p = owner_.parent();
    return p ? p->transform().lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::transform_point(glm::vec3 local) const {
    glm::vec3 v = local_rotation_ * (local * local_scale_) + local_position_;
    if (GameObject* p = owner_.parent()) return p->transform().transform_point(v);
    return v;
}

glm::vec3 Transform::inverse_transform_point(glm::vec3 world) const {
    glm::vec3 v = world;
    if (GameObject* p = owner_.parent()) v = p->transform().inverse_transform_point(world);
    v = glm::inverse(local_rotation_) * (v - local_position_);
    auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
    return v / glm::vec3(safe(local_scale_.x), safe(local_scale_.y), safe(local_scale_.z));
}

void Transform::translate(glm::vec3 delta, Space space) {
    glm::vec3 d = space == Space::Self ? rotation() * delta : delta;
    set_position(position() + d);
}

namespace {
// The product of unit quaternions drifts from unit length only by rounding; one Newton
// step pulls it back as well as a full normalisation would, without a square root.
glm::quat renormalize(glm::quat q) {
    float d = glm::dot(q, q);
    if (d < 0.9f || d > 1.1f) return glm::normalize(q);
    return q * (1.5f - 0.5f * d);
}
}  // namespace

void Transform::turn_self(int axis, float deg) {
    // The same sums the full product with the turn's quaternion makes, less the terms its
    // two zero parts cancel: the same result with a third of the work.
    const glm::quat p = local_rotation_;
    glm::quat q = p;
    if (deg != 0.0f) {
        // Wheels and spinners turn by the same angle frame after frame: the sine and cosine
        // of the last angle are kept.
        thread_local float last_deg = 0.0f, s = 0.0f, c = 1.0f;
        if (deg != last_deg) {
            const float h = glm::radians(deg) * 0.5f;
            s = std::sin(h);
            c = std::cos(h);
            last_deg = deg;
        }
        switch (axis) {
            case 0:
                q = {p.w * c - p.x * s, p.w * s + p.x * c, p.y * c + p.z * s, p.z * c - p.y * s};
                break;
            case 1:
                q = {p.w * c - p.y * s, p.x * c - p.z * s, p.w * s + p.y * c, p.z * c + p.x * s};
                break;
            default:
                q = {p.w * c - p.z * s, p.x * c + p.y * s, p.y * c - p.x * s, p.w * s + p.z * c};
                break;
        }
    }
    local_rotation_ = renormalize(q);
    changed();  // the physics' watch hears of it too: a turned box has new bounds
}

void Transform::rotate_any(glm::vec3 degrees, Space space) {
    glm::quat q = euler_quat(degrees);
    if (space == Space::Self) {
        local_rotation_ = renormalize(local_rotation_ * q);
        changed();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::rotate_around(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::length(axis) == 0.0f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::look_at(glm::vec3 target, glm::vec3 up) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

bool Transform::same_world_as(const WorldStamp& stamp) const {
    const Transform* t = this;
    std::size_t n = 0;
    for (; t && n < stamp.depth; ++n) {
        if (stamp.chain[n] != t || stamp.changes[n] != t->changes_) return false;
        const GameObject* p = t->owner_.parent();
        t = p ? &p->transform() : nullptr;
    }
    return n == stamp.depth && !t;
}

bool Transform::stamp_world(WorldStamp& stamp) const {
    const Transform* t = this;
    std::size_t n = 0;
    for (; t && n < WorldStamp::kMaxDepth; ++n) {
        stamp.chain[n] = t;
        stamp.changes[n] = t->changes_;
        const GameObject* p = t->owner_.parent();
        t = p ? &p->transform() : nullptr;
    }
    stamp.depth = t ? 0 : n;  // deeper than it can hold: never matches
    return !t;
}

}  // namespace rr::platform
