/*
 * Gives each collider its world-space shape, tests two such shapes for overlap, and moves
 * non-kinematic bodies by their velocities. world_bounds and refresh_world_bounds share one
 * per-collider cache, and compute_world_bounds runs only when a setting or the transform differs
 * from what the cache was made from. The static overlaps works on finished bounds alone, so
 * callers must refresh them first. Showing, hiding or editing a collider also raises a
 * program-wide count.
 */
#include "engine/physics/physics.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

namespace {
EditCount g_collider_edits;
}  // namespace

std::uint64_t collider_edits() {
    return g_collider_edits.read();
}
void note_collider_edit() {
    g_collider_edits.note();
}

Collider::~Collider() {
    // A collider that never awoke was never registered, so there is nothing to take back.
    if (registered_) engine().unregister_collider(*this);
}

void Collider::awake() {
    if (!registered_) {
        registered_ = true;
        engine().register_collider(*this);
    }
}

// Shown or hidden: the colliders standing still are sorted out again.
void Collider::on_enable() {
    note_collider_edit();
}
void Collider::on_disable() {
    note_collider_edit();
}

Collider::Bounds Collider::world_bounds() const {
    Bounds b;
    world_bounds(b);
    return b;
}

void Collider::world_bounds(Bounds& b) const {
    refresh_world_bounds(b);
}

bool Collider::refresh_world_bounds(Bounds& b) const {
    const Transform& t = transform();
    CachedBounds& k = cached_;
    // These are the inputs of compute_world_bounds; a new input there must be compared here and
    // stored below, or stale bounds are returned.
    if (k.valid && k.center == center.get() && k.size == size.get() && k.radius == radius &&
        t.same_world_as(k.stamp)) {
        b = k.bounds;
        return true;
    }
    compute_world_bounds(b);
    // When no stamp can be taken the entry stays invalid, so the next call computes again.
    k.valid = t.stamp_world(k.stamp);
    k.bounds = b;
    k.center = center;
    k.size = size;
    k.radius = radius;
    return false;
}

void Collider::compute_world_bounds(Bounds& b) const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossy_scale());
    glm::vec3 c = t.transform_point(center);
    b.center = c;
    b.radius = 0.0f;
    if (shape_ == ColliderShape::Sphere) {
        // The largest scale keeps it a sphere: radius 0.5 under scale (1, 3, 2) becomes 1.5.
        float s = std::max({scale.x, scale.y, scale.z});
        b.radius = radius * s;
        b.half = glm::vec3(b.radius);
        b.axis[0] = {1, 0, 0};
        b.axis[1] = {0, 1, 0};
        b.axis[2] = {0, 0, 1};
        b.min = c - glm::vec3(b.radius);
        b.max = c + glm::vec3(b.radius);
    } else {
        glm::mat3 r = glm::mat3_cast(t.rotation());
        b.half = 0.5f * size.get() * scale;
        for (int i = 0; i < 3; ++i) b.axis[i] = r[i];
        // Each turned edge adds its reach along every world axis: half edges of 1 turned 45
        // degrees about z reach 0.707 + 0.707 = 1.414 in x.
        glm::vec3 ext =
            glm::abs(r[0]) * b.half.x + glm::abs(r[1]) * b.half.y + glm::abs(r[2]) * b.half.z;
        b.min = c - ext;
        b.max = c + ext;
    }
}

// Circle2D is left out, as 2D contacts come from Box2D.
static bool is_round(ColliderShape s) {
    return s == ColliderShape::Sphere;
}

namespace {

// The closest point of an oriented box to `p`.
glm::vec3 closest_on_box(const Collider::Bounds& box, glm::vec3 p) {
    glm::vec3 d = p - box.center;
    glm::vec3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        // Inside the box nothing is clamped, so the point itself comes back and its distance is
        // zero.
        float dist = glm::clamp(glm::dot(d, box.axis[i]), -box.half[i], box.half[i]);
        q += dist * box.axis[i];
    }
    return q;
}

// Separating-axis test of two oriented boxes in 3D: the 3 + 3 face axes and the 9 edge
// cross products.
bool boxes_overlap_3d(const Collider::Bounds& a, const Collider::Bounds& b) {
    constexpr float eps = 1e-6f;  // parallel edges give near-zero cross products
    float r[3][3], abs_r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            abs_r[i][j] = std::abs(r[i][j]) + eps;
        }
    glm::vec3 d = b.center - a.center;
    // The offset in a's axes; with r, every later test runs in a's frame.
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
        // Unit cubes aligned and 1.2 apart: 1.2 > 0.5 + 0.5, so this axis separates them.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is perpendicular to a's edge i and b's edge j, so those two half lengths
            // drop out. It isn't normalized, but both sides of the comparison scale alike.
            float ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
            float rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
            float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

bool Collider::overlaps(const Bounds& a, ColliderShape sa, const Bounds& b, ColliderShape sb) {
    // Inclusive comparisons: shapes that just touch overlap.
    bool boxes_touch = a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
                       b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
    if (!boxes_touch) return false;
    bool ra = is_round(sa), rb = is_round(sb);
    auto dist2 = [](glm::vec3 d) { return glm::dot(d, d); };
    if (ra && rb) {
        float r = a.radius + b.radius;
        return dist2(a.center - b.center) <= r * r;
    }
    if (ra || rb) {
        const Bounds& round = ra ? a : b;
        const Bounds& box = ra ? b : a;
        glm::vec3 closest = closest_on_box(box, round.center);
        return dist2(round.center - closest) <= round.radius * round.radius;
    }
    return boxes_overlap_3d(a, b);
}

void RigidBody::fixed_update() {
    if (is_kinematic) return;
    double dt = engine().fixed_delta_time();
    if (velocity != glm::vec3(0.0f))
        transform().translate(velocity * static_cast<float>(dt), Space::World);
    // Degrees per second: 90 over a step of 0.02 turns 1.8 degrees.
    if (angular_velocity != glm::vec3(0.0f))
        transform().rotate(angular_velocity * static_cast<float>(dt), Space::World);
}

}  // namespace rr::platform
