/*
 * Works out where colliders are in the world, tests pairs of them for overlap, and moves bodies by
 * their velocities. A collider registers with the engine when it awakes and leaves when destroyed.
 * Its world bounds hold both an oriented shape and an axis-aligned box around it; the overlap test
 * rejects on the second before it looks at the first. Nothing here pushes overlapping shapes
 * apart.
 */
#include "platform/physics.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

// A collider that never awoke was not registered, hence the flag.
Collider::~Collider() {
    if (registered_) engine().unregister_collider(*this);
}

// The flag makes a repeated call harmless, so one collider is registered once.
void Collider::awake() {
    if (!registered_) {
        registered_ = true;
        engine().register_collider(*this);
    }
}

Collider::Bounds Collider::world_bounds() const {
    Bounds b;
    world_bounds(b);
    return b;
}

// Fills every field that overlaps() reads for this shape. The absolute scale keeps half extents
// from turning negative on a mirrored object, which would upset the clamping and the sums later
// on.
void Collider::world_bounds(Bounds& b) const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossy_scale());
    glm::vec3 c = t.transform_point(center);
    b.center = c;
    b.radius = 0.0f;
    if (shape_ == ColliderShape::Sphere || shape_ == ColliderShape::Circle2D) {
        // A round shape stays round under uneven scale by taking the largest factor. With radius
        // 0.5 and scale (1, 2, 3) a sphere gets 1.5, but a circle ignores z and gets 1.0.
        float s = std::max({scale.x, scale.y, shape_ == ColliderShape::Sphere ? scale.z : 0.0f});
        b.radius = radius * s;
        b.half = glm::vec3(b.radius);
        b.axis[0] = {1, 0, 0};
        b.axis[1] = {0, 1, 0};
        b.axis[2] = {0, 0, 1};
        b.min = c - glm::vec3(b.radius);
        b.max = c + glm::vec3(b.radius);
    } else if (shape_ == ColliderShape::Box) {
        glm::mat3 r = glm::mat3_cast(t.rotation());
        b.half = 0.5f * size * scale;
        for (int i = 0; i < 3; ++i) b.axis[i] = r[i];
        // Each world axis collects the share of all three half extents. Half extents (2, 1, 1)
        // turned 45 degrees about z reach about 2.12 in x and y, and 1 in z.
        glm::vec3 ext =
            glm::abs(r[0]) * b.half.x + glm::abs(r[1]) * b.half.y + glm::abs(r[2]) * b.half.z;
        b.min = c - ext;
        b.max = c + ext;
    } else {
        // A 2D box turns only in the x-y plane: take the turn of its x axis about z.
        glm::vec3 x = t.rotation() * glm::vec3(1, 0, 0);
        glm::vec2 d(x.x, x.y);
        float len = glm::length(d);
        // If the x axis points almost straight along z, its projection has no usable direction and
        // normalising would divide by about zero, so the box is taken as unturned.
        d = len > 1e-6f ? d / len : glm::vec2(1, 0);
        b.axis[0] = {d.x, d.y, 0};
        b.axis[1] = {-d.y, d.x, 0};
        b.axis[2] = {0, 0, 1};
        b.half = {0.5f * size.x * scale.x, 0.5f * size.y * scale.y, 1.0f};
        // A quarter turn gives d = (0, 1), so half extents (2, 1) become an extent of (1, 2).
        glm::vec3 ext(std::abs(d.x) * b.half.x + std::abs(d.y) * b.half.y,
                      std::abs(d.y) * b.half.x + std::abs(d.x) * b.half.y, 0.0f);
        b.min = c - ext;
        b.max = c + ext;
    }
    // Gives all 2D shapes the same depth range, so the z part of the quick test in overlaps()
    // passes between any two of them, whatever depth their objects are drawn at.
    if (is_2d()) {
        b.min.z = -1.0f;
        b.max.z = 1.0f;
        b.center.z = 0.0f;
    }
}

static bool is_round(ColliderShape s) {
    return s == ColliderShape::Sphere || s == ColliderShape::Circle2D;
}

namespace {

// The closest point of an oriented box to `p`.
glm::vec3 closest_on_box(const Collider::Bounds& box, glm::vec3 p, int axes) {
    glm::vec3 d = p - box.center;
    glm::vec3 q = box.center;
    for (int i = 0; i < axes; ++i) {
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
            // Holds b's axes as seen from a's frame, so later projections are plain sums over this
            // table.
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            abs_r[i][j] = std::abs(r[i][j]) + eps;
        }
    glm::vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
        // Separated when the centre distance along this axis exceeds both reaches. Two upright
        // cubes with half extent 0.5 and centres 1 apart just touch and are not separated.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    // The axis is a's i crossed with b's j. An edge parallel to the axis's own factor projects to
    // nothing, so each box adds only its other two half extents, picked by i1, i2 and j1, j2.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
            float rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
            float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // For parallel edges both sides are near zero, and the eps inside abs_r keeps rounding
            // from reporting a false gap.
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

// The same in the x-y plane: the two axes of each box.
bool boxes_overlap_2d(const Collider::Bounds& a, const Collider::Bounds& b) {
    glm::vec2 d(b.center.x - a.center.x, b.center.y - a.center.y);
    const glm::vec3* axes[4] = {&a.axis[0], &a.axis[1], &b.axis[0], &b.axis[1]};
    for (const glm::vec3* n3 : axes) {
        glm::vec2 n(n3->x, n3->y);
        float ra = a.half.x * std::abs(glm::dot(glm::vec2(a.axis[0]), n)) +
                   a.half.y * std::abs(glm::dot(glm::vec2(a.axis[1]), n));
        float rb = b.half.x * std::abs(glm::dot(glm::vec2(b.axis[0]), n)) +
                   b.half.y * std::abs(glm::dot(glm::vec2(b.axis[1]), n));
        if (std::abs(glm::dot(d, n)) > ra + rb + 1e-6f) return false;
    }
    return true;
}

}  // namespace

// Takes ready-made bounds, so one collider's bounds can serve many pairs. The first shape alone
// chooses flat or solid, so both must be of the same dimension. Touching counts as overlap.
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
        // Compares squares to avoid a root: radii 1 and 2 with centres 3 apart give 9 <= 9, an
        // overlap.
        return dist2(a.center - b.center) <= r * r;
    }
    if (ra || rb) {
        // Sorts the pair into round and box, so either argument order gets the same test.
        const Bounds& round = ra ? a : b;
        const Bounds& box = ra ? b : a;
        glm::vec3 closest = closest_on_box(box, round.center, flat ? 2 : 3);
        return dist2(round.center - closest) <= round.radius * round.radius;
    }
    return flat ? boxes_overlap_2d(a, b) : boxes_overlap_3d(a, b);
}

// Advances by velocity times the fixed step: 5 units per second at a step of 0.02 moves 0.1.
// Kinematic bodies are left where other code puts them, and a zero velocity leaves the transform
// untouched.
void RigidBody::fixed_update() {
    if (is_kinematic) return;
    double dt = engine().fixed_delta_time();
    if (velocity != glm::vec3(0.0f))
        transform().translate(velocity * static_cast<float>(dt), Space::World);
    if (angular_velocity != glm::vec3(0.0f))
        transform().rotate(angular_velocity * static_cast<float>(dt), Space::World);
}

}  // namespace rr::platform
