#include "engine/physics/physics_2d.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace rr::platform {

namespace {

// Box2D is tuned for bodies of a few units; far beyond this its sums lose their meaning.
constexpr float kFarthest = 1.0e6f;
// Corners closer than this are one corner (Box2D welds at half of it).
constexpr float kWeld = 0.005f;
constexpr float kMinArea = 1.0e-4f;
// Shapes that moved less than this within their body keep their fixture.
constexpr float kSameShape = 1.0e-5f;

struct Pose {
    b2Vec2 position;
    float angle;  // radians about z
    float cos_a, sin_a;
    // A world point in the body's frame.
    b2Vec2 to_body(glm::vec3 w) const {
        float dx = w.x - position.x, dy = w.y - position.y;
        return {cos_a * dx + sin_a * dy, -sin_a * dx + cos_a * dy};
    }
};

Pose pose_of(const GameObject& o) {
    const Transform& t = o.transform();
    glm::vec3 p = t.position();
    // The turn of the object's x axis about z.
    glm::vec3 x = t.rotation() * glm::vec3(1, 0, 0);
    float angle = (std::abs(x.x) + std::abs(x.y) > 1e-6f) ? std::atan2(x.y, x.x) : 0.0f;
    return {{p.x, p.y}, angle, std::cos(angle), std::sin(angle)};
}

bool usable(float v) {
    return std::isfinite(v) && std::abs(v) < kFarthest;
}
bool usable(b2Vec2 v) {
    return usable(v.x) && usable(v.y);
}

// A collider's shape in its body's frame.
struct Geometry {
    bool circle = false;
    int count = 0;  // polygon corners, counter-clockwise
    std::array<b2Vec2, b2_maxPolygonVertices> corners{};
    b2Vec2 center{0, 0};  // circle
    float radius = 0;     // circle

    bool same_as(const Geometry& g) const {
        auto near = [](b2Vec2 a, b2Vec2 b) {
            return std::abs(a.x - b.x) <= kSameShape && std::abs(a.y - b.y) <= kSameShape;
        };
        if (circle != g.circle || count != g.count) return false;
        if (circle) return near(center, g.center) && std::abs(radius - g.radius) <= kSameShape;
        for (int i = 0; i < count; ++i)
            if (!near(corners[i], g.corners[i])) return false;
        return true;
    }
};

float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of `pts` (counter-clockwise, close corners welded) into `g`; false when
// it has no area or more corners than Box2D takes.
bool hull(std::array<b2Vec2, 16>& pts, int n, Geometry& g) {
    std::sort(pts.begin(), pts.begin() + n,
              [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<b2Vec2, 32> h{};
    int k = 0;
    for (int i = 0; i < n; ++i) {  // lower chain
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {  // upper chain
        while (k >= lower && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    --k;  // the last point repeats the first
    // Weld corners that lie too close together.
    int m = 0;
    for (int i = 0; i < k; ++i) {
        if (m > 0 && b2DistanceSquared(h[i], g.corners[m - 1]) < kWeld * kWeld) continue;
        if (m == b2_maxPolygonVertices) return false;
        g.corners[m++] = h[i];
    }
    if (m > 1 && b2DistanceSquared(g.corners[m - 1], g.corners[0]) < kWeld * kWeld) --m;
    if (m < 3) return false;
    float area = 0;
    for (int i = 0; i < m; ++i) area += b2Cross(g.corners[i], g.corners[(i + 1) % m]);
    if (0.5f * area < kMinArea) return false;
    g.count = m;
    return true;
}

// False when the collider has no usable shape now.
bool geometry_of(const Collider& c, const Pose& body, Geometry& g) {
    const Transform& t = c.transform();
    if (c.shape() == ColliderShape::Circle2D) {
        glm::vec3 s = glm::abs(t.lossy_scale());
        g.circle = true;
        g.center = body.to_body(t.transform_point(c.center));
        g.radius = c.radius * std::max(s.x, s.y);
        return usable(g.center) && usable(g.radius) && g.radius >= 0;
    }
    std::array<b2Vec2, 16> pts{};
    int n = 0;
    if (c.shape() == ColliderShape::Box2D) {
        glm::vec2 h = 0.5f * glm::vec2(std::abs(c.size.get().x), std::abs(c.size.get().y));
        for (glm::vec2 corner : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y),
                                 glm::vec2(-h.x, h.y)})
            pts[n++] = body.to_body(t.transform_point(c.center.get() + glm::vec3(corner, 0)));
    } else {
        const auto& poly = static_cast<const PolygonCollider2D&>(c);
        if (poly.points.size() < 3 || poly.points.size() > pts.size()) return false;
        for (glm::vec2 p : poly.points)
            pts[n++] = body.to_body(t.transform_point(c.center.get() + glm::vec3(p, 0)));
    }
    for (int i = 0; i < n; ++i)
        if (!usable(pts[i])) return false;
    return hull(pts, n, g);
}

// The object whose body a collider belongs to: the nearest one at or above it with a
// RigidBody, else its own.
GameObject* body_owner(const Collider& c) {
    for (GameObject* o = &c.game_object(); o; o = o->parent())
        if (o->get_component<RigidBody>()) return o;
    return &c.game_object();
}

}  // namespace

struct Physics2D::World {
    struct Body {
        Ref<GameObject> owner;
        GameObject* key = nullptr;
        b2Body* body = nullptr;
        int fixtures = 0;
        bool in_use = false;  // seen this step
    };
    struct Entry {
        Collider* collider = nullptr;
        b2Fixture* fixture = nullptr;
        std::size_t body = 0;
        Geometry geometry;
        bool reported = false;  // its shape was refused and that was logged
    };

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<Body> bodies;
    std::vector<Entry> entries;

    std::size_t body_for(GameObject& owner) {
        std::size_t free = bodies.size();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i].body && bodies[i].key == &owner && bodies[i].owner.get() == &owner)
                return i;
            if (!bodies[i].body && free == bodies.size()) free = i;
        }
        if (free == bodies.size()) bodies.emplace_back();
        Body& b = bodies[free];
        b2BodyDef def;
        // Dynamic, so Box2D looks for contacts between any two bodies; no step ever
        // integrates them: the scene's transforms place them.
        def.type = b2_dynamicBody;
        def.gravityScale = 0.0f;
        def.allowSleep = false;
        b.body = world.CreateBody(&def);
        b.owner = Ref<GameObject>(owner);
        b.key = &owner;
        b.fixtures = 0;
        return free;
    }

    void drop_fixture(Entry& e) {
        if (!e.fixture) return;
        Body& b = bodies[e.body];
        b.body->DestroyFixture(e.fixture);
        e.fixture = nullptr;
        if (--b.fixtures == 0) {
            world.DestroyBody(b.body);
            b.body = nullptr;
            b.owner.reset();
            b.key = nullptr;
        }
    }

    void make_fixture(Entry& e, std::size_t body, const Geometry& g) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef def;
        if (g.circle) {
            circle.m_p = g.center;
            circle.m_radius = g.radius;
            def.shape = &circle;
        } else {
            polygon.Set(g.corners.data(), g.count);
            def.shape = &polygon;
        }
        def.density = 0.0f;
        def.isSensor = e.collider->is_trigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(e.collider);
        e.fixture = bodies[body].body->CreateFixture(&def);
        e.body = body;
        e.geometry = g;
        ++bodies[body].fixtures;
    }
};

Physics2D::Physics2D() : world_(std::make_unique<World>()) {
    world_->world.SetAllowSleeping(false);
}

Physics2D::~Physics2D() = default;

void Physics2D::add(Collider& c) {
    World::Entry& e = world_->entries.emplace_back();
    e.collider = &c;
}

void Physics2D::remove(Collider& c) {
    auto& entries = world_->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->collider == &c) {
            world_->drop_fixture(*it);
            entries.erase(it);
            return;
        }
}

void Physics2D::touching_pairs(std::vector<std::pair<Collider*, Collider*>>& out) {
    out.clear();
    World& w = *world_;
    for (auto& b : w.bodies) b.in_use = false;
    for (World::Entry& e : w.entries) {
        Collider& c = *e.collider;
        if (!c.enabled() || !c.game_object().active_in_hierarchy()) {
            w.drop_fixture(e);  // a hidden collider's contacts end
            continue;
        }
        GameObject& owner = *body_owner(c);
        Geometry g;
        if (!geometry_of(c, pose_of(owner), g)) {
            w.drop_fixture(e);
            if (!e.reported) {
                e.reported = true;
                c.engine().log().errorf(
                    "{} on \"{}\" touches nothing: its shape is not a number, has no area, "
                    "has more than 8 corners or lies too far out",
                    c.type_name(), c.game_object().name());
            }
            continue;
        }
        e.reported = false;
        bool same_body = e.fixture && w.bodies[e.body].owner.get() == &owner;
        if (same_body && e.geometry.same_as(g)) {
            if (e.fixture->IsSensor() != c.is_trigger) e.fixture->SetSensor(c.is_trigger);
        } else {
            w.drop_fixture(e);
            w.make_fixture(e, w.body_for(owner), g);
        }
        w.bodies[e.body].in_use = true;
    }
    for (auto& b : w.bodies) {
        if (!b.body || !b.in_use) continue;
        Pose p = pose_of(*b.owner);
        const b2Transform& now = b.body->GetTransform();
        if (now.p.x != p.position.x || now.p.y != p.position.y || b.body->GetAngle() != p.angle)
            b.body->SetTransform(p.position, p.angle);
    }
    // No fixtures, no contacts (a fixture takes its contacts along when it goes).
    if (w.world.GetProxyCount() == 0) return;
    // A step of no time: Box2D finds and updates the contacts, and moves nothing.
    w.world.Step(0.0f, 1, 1);
    for (b2Contact* k = w.world.GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        auto* a = reinterpret_cast<Collider*>(k->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider*>(k->GetFixtureB()->GetUserData().pointer);
        out.emplace_back(a, b);
    }
}

}  // namespace rr::platform
