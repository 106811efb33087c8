#include "kit/solid_world.hpp"

#include "engine/engine.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/physics.hpp"
#include "kit/robot_controller.hpp"
#include "kit/waypoint_follower.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace rr::platform {

namespace {

// Longest piece of a move tested at once, as a share of the body's radius: a fast car
// must not hop over a thin fence between two physics steps.
constexpr float kPieceOfRadius = 0.5f;
constexpr int kMaxPieces = 64;
// Solids near one move, gathered before it is made piece by piece.
constexpr std::size_t kMaxNear = 32;

bool moves(const GameObject& o) {
    return o.get_component<RigidBody>() || o.get_component<RobotController>() ||
           o.get_component<WaypointFollower>();
}

bool on_something_that_moves(const Collider& c) {
    for (const GameObject* o = &c.game_object(); o; o = o->parent())
        if (moves(*o)) return true;
    return false;
}

// Whether a collider rides on something that moves, by collider id, as worked out under a
// count of scene edits: the answer changes only with components added or removed and
// objects moved to another parent, which are all scene edits. Every move of the car asks
// it of each solid nearby, every physics step.
class MovingCache {
  public:
    bool rides(const Collider& c) {
        const std::uint64_t edits = scene_edits();
        auto [it, added] = seen_.try_emplace(c.id());
        Entry& e = it->second;
        if (added || e.edits != edits || e.collider != &c) {
            e = {edits, &c, on_something_that_moves(c)};
            if (added && seen_.size() > kPruneAt) prune(edits);
        }
        return e.rides;
    }

  private:
    struct Entry {
        std::uint64_t edits = 0;
        const Collider* collider = nullptr;
        bool rides = false;
    };
    // Colliders of unloaded scenes leave their entries behind; past this many, the ones not
    // asked about since the last edit go.
    static constexpr std::size_t kPruneAt = 8192;

    void prune(std::uint64_t edits) {
        std::erase_if(seen_, [&](const auto& kv) { return kv.second.edits != edits; });
    }

    std::unordered_map<std::uint32_t, Entry> seen_;
};

MovingCache& moving_cache() {
    thread_local MovingCache cache;  // each game thread its own
    return cache;
}

// A solid seen from above: a rectangle (or a circle) on the ground, between two heights.
struct Footprint {
    glm::vec3 centre;
    glm::vec3 u, v;  // the box's own horizontal axes (unit)
    float hu = 0, hv = 0;
    float radius = 0;  // a sphere's; 0 for boxes
    float bottom = 0, top = 0;
};

bool footprint(const Collider& c, const Collider::Bounds& b, Footprint& f) {
    f.centre = b.center;
    f.bottom = b.min.y;
    f.top = b.max.y;
    if (c.shape() == ColliderShape::Sphere) {
        f.radius = b.radius;
        return true;
    }
    // Boxes stand upright in the town; one tipped over counts by its own axes flattened.
    int up = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(b.axis[i].y) > std::abs(b.axis[up].y)) up = i;
    const int a = (up + 1) % 3, d = (up + 2) % 3;
    glm::vec3 u = b.axis[a], v = b.axis[d];
    u.y = v.y = 0.0f;
    if (glm::length(u) < 1e-4f || glm::length(v) < 1e-4f) return false;
    f.u = glm::normalize(u);
    f.v = glm::normalize(v);
    f.hu = b.half[a];
    f.hv = b.half[d];
    return true;
}

// How far the point `p` (its height ignored) is outside the footprint, and the way out.
float outside(const Footprint& f, glm::vec3 p, glm::vec3& out_dir) {
    glm::vec3 rel = p - f.centre;
    rel.y = 0.0f;
    if (f.radius > 0.0f) {
        const float len = glm::length(rel);
        out_dir = len > 1e-5f ? rel / len : glm::vec3(1, 0, 0);
        return len - f.radius;
    }
    const float x = glm::dot(rel, f.u), z = glm::dot(rel, f.v);
    const float cx = std::clamp(x, -f.hu, f.hu), cz = std::clamp(z, -f.hv, f.hv);
    const glm::vec3 gap = f.u * (x - cx) + f.v * (z - cz);
    const float len = glm::length(gap);
    if (len > 1e-5f) {
        out_dir = gap / len;
        return len;
    }
    // Inside: out through the nearest side.
    const float du = f.hu - std::abs(x), dv = f.hv - std::abs(z);
    out_dir = du < dv ? f.u * (x < 0 ? -1.0f : 1.0f) : f.v * (z < 0 ? -1.0f : 1.0f);
    return -std::min(du, dv);
}

bool beside(const Footprint& f, float y, float height) {
    return y < f.top && y + height > f.bottom;
}

// The cheap tests first. The colliders come from the physics near the move, with the last
// physics step's bounds (a solid stands still), so a move computes none of them again.
const Collider* may_stop(const ColliderAtStep& at) {
    if (at.trigger) return nullptr;
    if (!engine().collider_alive(at.collider, at.id)) return nullptr;  // destroyed since
    return is_standing_solid(*at.collider) ? at.collider : nullptr;
}

}  // namespace

bool is_standing_solid(const Collider& c) {
    if (c.is_trigger || c.is_2d() || !c.is_active_and_enabled()) return false;
    return !moving_cache().rides(c);
}

glm::vec3 move_through_solids(glm::vec3 from, glm::vec3 to, float radius, float height) {
    glm::vec3 step = to - from;
    step.y = 0.0f;
    const float length = glm::length(step);
    if (length < 1e-6f || radius <= 0.0f) return to;
    // The solids the whole move could meet.
    const glm::vec3 lo = glm::min(from, to) - glm::vec3(radius, 0.0f, radius);
    const glm::vec3 hi = glm::max(from, to) + glm::vec3(radius, height, radius);
    std::array<Footprint, kMaxNear> near;
    std::size_t found = 0;
    for (const ColliderAtStep* at : engine().colliders_near(lo, hi)) {
        if (found == kMaxNear) break;
        const Collider* c = may_stop(*at);
        if (c && footprint(*c, at->bounds, near[found])) ++found;
    }
    if (found == 0) return to;
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(length / (radius * kPieceOfRadius))), 1, kMaxPieces);
    const glm::vec3 piece = step / static_cast<float>(pieces);
    glm::vec3 at = from;
    for (int n = 0; n < pieces; ++n) {
        glm::vec3 next = at + piece;
        for (std::size_t k = 0; k < found; ++k) {
            const Footprint& f = near[k];
            // Check the height the body has where it starts this piece of the way.
            if (!beside(f, std::min(at.y, to.y), height + std::abs(to.y - at.y))) continue;
            glm::vec3 dir;
            const float before = outside(f, at, dir);
            if (before < radius - 1e-4f) continue;  // already in it: let it out
            const float after = outside(f, next, dir);
            if (after < radius) next += dir * (radius - after);  // back onto the face
        }
        at = next;
    }
    return {at.x, to.y, at.z};
}

float clear_fraction(glm::vec3 from, glm::vec3 to) {
    float best = 1.0f;
    const glm::vec3 d = to - from;
    const glm::vec3 lo = glm::min(from, to), hi = glm::max(from, to);
    for (const ColliderAtStep* at : engine().colliders_near(lo, hi)) {
        const Collider* c = may_stop(*at);
        if (!c) continue;
        const Collider::Bounds& b = at->bounds;
        float enter = 0.0f, leave = 1.0f;
        bool hit = true;
        if (c->shape() == ColliderShape::Sphere) {
            // |from + t d - centre| = radius
            const glm::vec3 m = from - b.center;
            const float a = glm::dot(d, d), k = glm::dot(m, d),
                        q = glm::dot(m, m) - b.radius * b.radius;
            const float disc = k * k - a * q;
            if (a < 1e-9f || disc < 0.0f) continue;
            enter = (-k - std::sqrt(disc)) / a;
            leave = (-k + std::sqrt(disc)) / a;
            hit = leave >= 0.0f && enter <= 1.0f;
        } else {
            // Slabs along the box's own axes.
            const glm::vec3 rel = from - b.center;
            for (int i = 0; i < 3 && hit; ++i) {
                const float o = glm::dot(rel, b.axis[i]), s = glm::dot(d, b.axis[i]);
                if (std::abs(s) < 1e-9f) {
                    hit = std::abs(o) <= b.half[i];
                    continue;
                }
                float t0 = (-b.half[i] - o) / s, t1 = (b.half[i] - o) / s;
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                leave = std::min(leave, t1);
                hit = enter <= leave;
            }
        }
        if (hit && enter > 0.0f && enter < best) best = enter;  // a start inside does not count
    }
    return best;
}

}  // namespace rr::platform
