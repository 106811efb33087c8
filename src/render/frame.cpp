/*
 * Turns the loaded scenes into a Frame: world shapes with their matrices and colours, the camera,
 * the minimap, the prize wheel and a flat list of screen items. capture_frame() walks the scenes
 * once, and add_item() makes of a mesh either a plain shape or, through rig_of(), a jointed body
 * whose gait continues from the last capture. Beacons, minimap, wheel and screens follow the walk,
 * since they use what it found or the state it leaves. The motions and markers are thread-local
 * lists of bare pointers, so successive captures belong on one thread.
 */
#include "render/frame.hpp"

#include "engine/engine.hpp"
#include "engine/camera.hpp"
#include "kit/minimap.hpp"
#include "kit/model_view.hpp"
#include "kit/prize_wheel.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "engine/animation.hpp"
#include "kit/car_controller.hpp"
#include "kit/robot_controller.hpp"
#include "kit/waypoint_follower.hpp"
#include "engine/ui/icons.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "render/meshes.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rr::render {

namespace {

using platform::GameObject;

// Shown objects of the loaded scenes, in scene order, with their live components.
template <class F>
void for_each_shown_component(const platform::Engine& engine, F&& f) {
    // The active scene comes first, so its camera wins over a persistent one of equal depth.
    const platform::Scene* scenes[] = {engine.active_scene(), &engine.persistent_scene()};
    for (const platform::Scene* scene : scenes) {
        if (!scene) continue;
        scene->for_each_object([&](GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            for (const auto& c : o.components())
                if (c->alive()) f(o, *c);
        });
    }
}

// The view when no enabled camera was found: 12 above and 16 behind the minimap's target, 20 units
// away, looking at it. Without a map or a target it looks at the world's origin.
CameraView overview(const platform::Engine& engine) {
    CameraView view;
    glm::vec3 focus(0.0f);
    if (auto* map = engine.find_object_of_type<platform::Minimap>(true))
        if (GameObject* t = map->target.get()) focus = t->transform().position();
    view.position = focus + glm::vec3(0, 12, -16);
    const glm::vec3 look = glm::normalize(focus - view.position);
    view.rotation = glm::quatLookAtLH(look, glm::vec3(0, 1, 0));
    return view;
}

// The model matrix of a shape that spans its object's box collider.
glm::mat4 spanning(const GameObject& o) {
    glm::mat4 m = o.transform().local_to_world();
    if (auto* box = o.get_component<platform::BoxCollider>()) {
        // The zone stands on the box's floor.
        const glm::vec3 size = box->size;
        const glm::vec3 floor = box->center.get() - glm::vec3(0, size.y * 0.5f, 0);
        m = glm::translate(m, floor);
        // Multiplied in last and so applied to the shape first, which keeps the floor offset from
        // being scaled by the size. A box 2 high centred at y 1 has its floor at y 0.
        m = glm::scale(m, size);
    }
    return m;
}

// A shape that fits its object's scale (see Fit) drawn to that size: its bounds laid on
// the unit box standing on the object's origin, or kept in proportion at the scale's height.
// An object left at the unit scale shows the shape at its own size.
glm::mat4 fitted(const glm::mat4& model, int id, const MeshShape& shape) {
    if (shape.fit == Fit::Own) return model;
    // The lengths of the matrix's first three columns are the object's world scale along its axes.
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    if (glm::all(glm::lessThan(glm::abs(scale - 1.0f), glm::vec3(1e-4f)))) return model;
    const ShapeBounds& b = shape_bounds(id);
    // The lower limit keeps a flat shape, with no extent on some axis, from dividing by zero.
    const glm::vec3 extent = glm::max(b.high - b.low, glm::vec3(1e-3f));
    const glm::vec3 centre((b.low.x + b.high.x) * 0.5f, b.low.y, (b.low.z + b.high.z) * 0.5f);
    if (shape.fit == Fit::Box)
        return glm::scale(model, 1.0f / extent) * glm::translate(glm::mat4(1.0f), -centre);
    // In proportion: as wide as it is tall for the height the object's scale gives it.
    const float k = scale.y / extent.y;
    // Cancels the object's own x and z scale and puts k in their place. With scale (2, 4, 1) and a
    // shape 2 high, k is 2 and keep is (1, 0.5, 2), so the product scales by 2 on all axes and the
    // shape stands 4 high.
    const glm::vec3 keep(k / std::max(scale.x, 1e-6f), 1.0f / extent.y, k / std::max(scale.z, 1e-6f));
    return glm::scale(model, keep) * glm::translate(glm::mat4(1.0f), glm::vec3(0, -b.low.y, 0));
}

// ---------------------------------------------------------------- bodies in motion

// How far a body's gait and wheels have come, kept between captures.
struct Motion {
    // Compared as an identity and not followed.
    const GameObject* who = nullptr;
    double time = 0;
    // The heading at the last capture; advance() takes the turn since then for the steering.
    float yaw = 0;
    float phase = 0;  // gait cycles, 0..1
    float roll = 0;   // wheel turn, radians
    float steer = 0;  // front wheels, radians
    bool seen = false;
};

struct World {
    const platform::Engine& engine;
    Frame& out;
    float time;
    // Set when the walk meets an objective marker of the level's own; add_beacons() then adds
    // none.
    bool level_marks_objectives = false;
};

// Lasts from capture to capture, so that gaits go on smoothly, while g_markers is filled afresh by
// each one.
thread_local std::vector<Motion> g_motions;
thread_local std::vector<const platform::MinimapMarker*> g_markers;

Motion& motion_of(const GameObject& o, float yaw, double now) {
    for (Motion& m : g_motions)
        if (m.who == &o) {
            m.seen = true;
            return m;
        }
    // A new body starts at the present time and heading, so its first advance() sees no time pass
    // and makes no jump. The reference returned holds until the next push_back().
    g_motions.push_back({&o, now, yaw, 0, 0, 0, true});
    return g_motions.back();
}

// The heading of the z axis, from the matrix's third column: 0 along +z, a quarter turn along +x.
float yaw_of(const glm::mat4& m) {
    return std::atan2(m[2][0], m[2][2]);
}

enum class Gait { Idle, Walk, Run, Fly, Jump };

// What the body is doing, from the controller or path that moves it.
struct Doing {
    Gait gait = Gait::Idle;
    float speed = 0;  // metres per second
    const GameObject* mover = nullptr;
};

bool moves_itself(const GameObject& o) {
    return o.get_component<platform::RobotController>() || o.get_component<platform::CarController>() ||
           o.get_component<platform::WaypointFollower>() || o.get_component<platform::Animator>();
}

// The robot's head and body are its children: the body that moves is their parent.
const GameObject& mover_of(const GameObject& o) {
    if (!moves_itself(o) && o.parent() && moves_itself(*o.parent())) return *o.parent();
    return o;
}

// The first mover found decides: a robot's controller, then a car's, then a path. A robot standing
// still is Idle even if it has a path too, because its branch returns.
Doing doing(const GameObject& mover) {
    Doing d;
    d.mover = &mover;
    if (auto* robot = mover.get_component<platform::RobotController>()) {
        const auto* anim = mover.get_component<platform::Animator>();
        const std::string& state = anim ? anim->current_state() : std::string();
        // The controller's flying() comes before the animator's state, so a robot in flight is
        // posed flying whatever state its animator reports.
        if (robot->flying() || state == "Fly")
            d = {Gait::Fly, robot->fly_speed, &mover};
        else if (state == "Jump")
            d = {Gait::Jump, 0, &mover};
        else if (state == "Run")
            d = {Gait::Run, robot->sprint_speed, &mover};
        else if (state == "Walk")
            d = {Gait::Walk, robot->walk_speed, &mover};
        return d;
    }
    if (auto* car = mover.get_component<platform::CarController>()) {
        d.speed = car->speed();
        // Below 0.05 the car counts as idle, but advance() turns its wheels by the speed and not
        // by the gait.
        d.gait = std::abs(d.speed) > 0.05f ? Gait::Walk : Gait::Idle;
        return d;
    }
    if (auto* path = mover.get_component<platform::WaypointFollower>())
        if (path->enabled() && !path->finished() && !path->path.empty()) {
            d.speed = path->speed;
            d.gait = path->speed > 3.0f ? Gait::Run : Gait::Walk;
        }
    return d;
}

// Something the robot holds: a shown child of its "Container" that draws nothing of its
// own, shown as what the level has it carry.
const GameObject* carried_by(const GameObject& robot) {
    const GameObject* holder = robot.find_child("Container");
    if (!holder || !holder->active_in_hierarchy()) return nullptr;
    // The holder is already active in the hierarchy, so the child's own flag is enough to tell
    // that it is shown. The first match is taken.
    for (const auto& c : holder->children())
        if (c->active_self() && !c->get_component<platform::MeshRenderer>()) return c.get();
    return nullptr;
}

// Read from right to left: the pivot goes to the origin, the turn is made, the pivot goes back. A
// half turn about z at pivot (0, 1, 0) takes the origin to (0, 2, 0).
glm::mat4 about(glm::vec3 pivot, const glm::quat& q) {
    return glm::translate(glm::mat4(1.0f), pivot) * glm::mat4_cast(q) *
           glm::translate(glm::mat4(1.0f), -pivot);
}

// Angles in radians. A negative x brings a part hanging below its pivot towards +z, the front: a
// quarter turn takes (0, -1, 0) to (0, 0, 1).
glm::quat swing(float x, float z = 0.0f) {
    return glm::quat(glm::vec3(x, 0.0f, z));
}

// A body's pose: its lean and bob, and each joint's turn.
struct Pose {
    glm::mat4 body{1.0f};
    // Indexed by the value of a Joint, so it must be at least as long as that enum.
    glm::quat joint[13];
    Pose() {
        // Set by hand to no turn, as glm by default leaves a new quaternion's values unset.
        for (glm::quat& q : joint) q = glm::quat(1, 0, 0, 0);
    }
    glm::quat& operator[](Joint j) { return joint[static_cast<int>(j)]; }
    const glm::quat& operator[](Joint j) const { return joint[static_cast<int>(j)]; }
};

Pose pose(const Rig& rig, const Doing& d, const Motion& m, float time, bool carrying,
          bool waving) {
    Pose p;
    const float s = std::sin(glm::two_pi<float>() * m.phase);
    // Highest when the legs pass each other and lowest at full stride: at phase 0 the swing is 0
    // and the bounce 1, at 0.25 the swing is 1 and the bounce 0. The body thus rises twice in a
    // cycle.
    const float bounce = std::abs(std::cos(glm::two_pi<float>() * m.phase));
    switch (rig.kind) {
        case RigKind::Car:
            p[Joint::WheelRear] = swing(m.roll);
            // The wheel rolls about its axle first and is then steered; in the other order the
            // steering axis would turn round with the wheel.
            p[Joint::WheelFront] = glm::quat(glm::vec3(0, m.steer, 0)) * swing(m.roll);
            return p;
        case RigKind::Animal: {
            const float a = d.gait == Gait::Idle ? 0.0f : (d.gait == Gait::Run ? 0.8f : 0.5f);
            // Diagonal legs swing together, as in a trot. An idle animal has a = 0, so its legs
            // rest.
            p[Joint::FrontLeft] = p[Joint::HindRight] = swing(a * s);
            p[Joint::FrontRight] = p[Joint::HindLeft] = swing(-a * s);
            // Driven by the time and not by the gait's phase, so the tail wags while standing too.
            p[Joint::Tail] = glm::quat(glm::vec3(-0.5f, std::sin(time * (a > 0 ? 14.0f : 8.0f)) * 0.5f, 0));
            p[Joint::Head] = swing(a * 0.08f * s);
            p.body = glm::translate(glm::mat4(1.0f), glm::vec3(0, a * 0.03f * bounce, 0));
            return p;
        }
        case RigKind::Robot:
        case RigKind::Person:
            break;
    }
    // The height of the pivot about which a walking or running body leans.
    const float hip_y = rig.kind == RigKind::Robot ? 0.66f : 0.8f;
    switch (d.gait) {
        case Gait::Idle: {
            const float breathe = std::sin(time * 1.6f) * 0.04f;
            p[Joint::ArmLeft] = swing(breathe, -0.06f);
            p[Joint::ArmRight] = swing(-breathe, 0.06f);
            if (waving) {
                // Help! One arm up, waving.
                p[Joint::ArmRight] = glm::quat(glm::vec3(0, 0, 2.7f + std::sin(time * 7.0f) * 0.35f));
            }
            break;
        }
        case Gait::Walk:
        case Gait::Run: {
            const bool run = d.gait == Gait::Run;
            const float legs = run ? 0.85f : 0.5f, arms = run ? 0.8f : 0.4f;
            p[Joint::LegLeft] = swing(legs * s);
            p[Joint::LegRight] = swing(-legs * s);
            // Against the leg of the same side, which swings by +s, so that arms and legs cross.
            // Running also holds both arms 0.3 radians forward.
            p[Joint::ArmLeft] = swing(-arms * s + (run ? -0.3f : 0.0f), -0.05f);
            p[Joint::ArmRight] = swing(arms * s + (run ? -0.3f : 0.0f), 0.05f);
            p[Joint::Head] = swing(run ? -0.15f : 0.0f);
            // The lean about the hips is applied first and the bounce lifts the result. The matrix
            // acts on whole parts, after their joints have turned.
            p.body = glm::translate(glm::mat4(1.0f), glm::vec3(0, (run ? 0.08f : 0.04f) * bounce, 0)) *
                     about({0, hip_y, 0}, swing(run ? 0.25f : 0.05f));
            break;
        }
        case Gait::Jump:
            p[Joint::LegLeft] = swing(-0.7f);
            p[Joint::LegRight] = swing(0.35f);
            p[Joint::ArmLeft] = swing(-2.5f, -0.3f);
            p[Joint::ArmRight] = swing(-2.5f, 0.3f);
            break;
        case Gait::Fly: {
            // Flat out like a flier: one fist ahead, the other arm along the side.
            const float flutter = std::sin(time * 9.0f) * 0.06f;
            p[Joint::LegLeft] = swing(0.1f + flutter);
            p[Joint::LegRight] = swing(0.1f - flutter);
            // In the body's own frame this arm points up past the head; the lean below turns it to
            // the front.
            p[Joint::ArmRight] = swing(-2.9f);
            p[Joint::ArmLeft] = swing(0.3f, -0.15f);
            p[Joint::Head] = swing(-0.8f);
            // Leaned 1.25 radians forward, about 72 degrees, then raised 0.6 with a slow drift of
            // 0.08 up and down. The head's -0.8 above turns the face back up towards the flight.
            p.body = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.6f + std::sin(time * 2.0f) * 0.08f, 0)) *
                     about({0, 1.0f, 0}, swing(1.25f));
            break;
        }
    }
    // Comes after the gait so that it replaces the arms' swing, while legs and body keep the pose
    // the gait gave them.
    if (carrying) {
        p[Joint::ArmLeft] = swing(-1.2f, 0.1f);
        p[Joint::ArmRight] = swing(-1.2f, -0.1f);
    }
    return p;
}

void advance(Motion& m, const Doing& d, const Rig& rig, float yaw, double now) {
    // After a gap of two seconds the body moves on by a quarter of one, not by a leap, and a clock
    // that went back counts as no time.
    const float dt = static_cast<float>(std::clamp(now - m.time, 0.0, 0.25));
    if (rig.kind == RigKind::Car) {
        // Distance over stride gives radians, so a car's stride serves as its wheel radius: 5 m/s
        // for 0.02 s at 0.4 turns the wheels by 0.25.
        m.roll = std::fmod(m.roll + d.speed * dt / rig.stride, glm::two_pi<float>());
        // The front wheels turned as far as the car's turning asks, by the bicycle model.
        if (dt > 0) {
            // The shorter way round: from 3.1 to -3.1 the difference is -6.2, which becomes about
            // 0.08 and not nearly a full turn back.
            float turn = yaw - m.yaw;
            if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
            if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
            // Keeps the division finite for a car that turns while almost standing.
            const float speed = std::max(std::abs(d.speed), 0.5f);
            // 2.8 acts as the wheelbase: turning 0.5 radians a second at 5 m/s asks for atan(0.5 *
            // 2.8 / 5), about 0.27. In reverse the same turn needs the wheels the other way, hence
            // the sign.
            const float want = std::clamp(std::atan(turn / dt * 2.8f / speed) * (d.speed < 0 ? -1.0f : 1.0f),
                                          -0.6f, 0.6f);
            // Eases towards the wanted angle, a fifth of the way in 0.02 s. The cap at 1 makes a
            // long frame land on it instead of overshooting.
            m.steer += (want - m.steer) * std::min(1.0f, dt * 10.0f);
        }
    } else {
        // Running takes longer strides, so the legs do not whirl at speed. Walking at 3 m/s with a
        // stride of 1.5 advances the phase by 0.1 in 0.05 s.
        const float stride = rig.stride * (d.gait == Gait::Run ? 1.7f : 1.0f);
        if (d.gait == Gait::Walk || d.gait == Gait::Run)
            m.phase = std::fmod(m.phase + d.speed * dt / stride, 1.0f);
    }
    m.yaw = yaw;
    m.time = now;
}

void add_shadow(World& w, const glm::mat4& model, glm::vec2 size) {
    const glm::vec3 at(model[3]);
    const float lift = std::max(at.y, 0.0f);
    // The higher the body, the fainter and smaller its shadow: at 5 up the fade is 0.625, which
    // gives an opacity of 0.34 and 0.85 of the full size.
    const float fade = 1.0f / (1.0f + lift * 0.12f);
    WorldItem item;
    static const int shadow = mesh_id("Shadow");
    item.mesh = shadow;
    // Built from the position and heading alone, so the shadow lies flat on y = 0 however the body
    // is tilted or raised.
    item.model = glm::translate(glm::mat4(1.0f), glm::vec3(at.x, 0.0f, at.z)) *
                 glm::rotate(glm::mat4(1.0f), yaw_of(model), glm::vec3(0, 1, 0)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(size.x, 1.0f, size.y) * (0.6f + 0.4f * fade));
    item.colour = {0, 0, 0, 0.55f * fade};
    w.out.world.push_back(std::move(item));
}

// The main, trim and visor colours of a rig's parts.
struct Paints {
    glm::vec4 main, trim, visor;
    std::shared_ptr<const platform::Texture> texture;
};

void add_rig(World& w, const Rig& rig, const GameObject& o, const glm::mat4& model,
             const Paints& paints, bool carried = false) {
    const GameObject& mover = mover_of(o);
    const Doing d = carried ? Doing{} : doing(mover);
    // Kept per drawn object, while the gait comes from its mover: a robot's head and body have a
    // phase each, and both advance by the same speed.
    Motion& m = motion_of(o, yaw_of(model), w.engine.time());
    // Before pose(), so that the body is drawn with this capture's phase.
    advance(m, d, rig, yaw_of(model), w.engine.time());
    const bool carrying = rig.kind == RigKind::Robot && carried_by(mover);
    const bool waving = rig.kind == RigKind::Person && rig.name == "Figure" && !carried;
    const Pose p = pose(rig, d, m, w.time, carrying, waving);
    const RobotLook* look = nullptr;
    if (rig.kind == RigKind::Robot)
        if (auto* anim = mover.get_component<platform::Animator>())
            if (anim->avatar) look = robot_look_for(anim->avatar->name);
    auto emit = [&](int mesh, Joint j, glm::vec3 pivot, RigPaint paint) {
        WorldItem item;
        item.mesh = mesh;
        // From right to left: the joint turns the part about its pivot, the body's lean and bob
        // follow, and the object's matrix places the result in the world.
        item.model = model * p.body * about(pivot, p[j]);
        switch (paint) {
            case RigPaint::Main:
                item.colour = paints.main;
                item.texture = paints.texture;
                break;
            case RigPaint::Trim:
                item.colour = paints.trim;
                break;
            case RigPaint::Visor:
                item.colour = paints.visor;
                break;
        }
        w.out.world.push_back(std::move(item));
    };
    for (const RigPart& part : rig.parts) emit(part.mesh, part.joint, part.pivot, part.paint);
    // A negative feature means that the look has none. It is tied to the head's rig so that a
    // robot made of head and body wears it once, and it takes the pivot of the first part so as to
    // turn with the head.
    if (look && look->feature >= 0 && rig.name == "RobotHead")
        emit(look->feature, Joint::Head, rig.parts.front().pivot, RigPaint::Trim);
    // A carried body gets no shadow of its own, as the one carrying it casts one.
    if (rig.shadow_radius > 0 && !carried) {
        const glm::vec2 size = rig.kind == RigKind::Car ? glm::vec2(2.6f, 5.0f)
                                                        : glm::vec2(rig.shadow_radius * 2.0f);
        add_shadow(w, model, size * glm::vec2(glm::length(glm::vec3(model[0])),
                                              glm::length(glm::vec3(model[2]))));
    }
}

// The rig for an object's mesh; the game's generic names ("Figure", "Animal") are made
// specific by the avatar its animator wears.
const Rig* rig_of(const GameObject& o, const std::string& mesh) {
    if (mesh == "Figure" || mesh == "Animal")
        if (auto* anim = o.get_component<platform::Animator>())
            if (anim->avatar) {
                const std::string& a = anim->avatar->name;
                if (a == "RunnerAvatar") return rig_for("Runner");
                if (a == "CatAvatar") return rig_for("Cat");
                if (a == "DogAvatar") return rig_for("Dog");
            }
    // An avatar other than the three above keeps the generic rig of its mesh. The result may be
    // null, which add_item() takes as a plain shape.
    return rig_for(mesh);
}

Paints paints_of(const GameObject& o, const platform::MeshRenderer* r, const MeshShape& shape,
                 const Rig* rig) {
    Paints p;
    // Three sources in rising order: the shape's own colour, the first material's, and for a robot
    // the look of its avatar.
    p.main = glm::vec4(shape.colour, 1.0f);
    if (!r->materials.empty() && r->materials.front()) {
        const platform::Material& mat = *r->materials.front();
        // Plain white counts as no colour chosen, so the shape keeps its own; the material's
        // texture is taken either way.
        if (mat.color != glm::vec4(1.0f)) p.main = mat.color;
        p.texture = mat.main_texture;
    }
    p.trim = glm::vec4(glm::vec3(p.main) * 0.6f, p.main.a);
    p.visor = {0.3f, 0.8f, 1.0f, 1.0f};
    if (rig && rig->kind == RigKind::Robot)
        if (auto* anim = mover_of(o).get_component<platform::Animator>())
            if (anim->avatar)
                if (const RobotLook* look = robot_look_for(anim->avatar->name)) {
                    // The look's paint replaces the plain paint the materials wear.
                    p.main = glm::vec4(rig->name == "RobotHead" ? look->head : look->body, 1);
                    p.trim = glm::vec4(look->trim, 1);
                    p.visor = glm::vec4(look->visor, 1);
                    p.texture = nullptr;
                }
    return p;
}

void add_item(World& w, const GameObject& o, const platform::MeshRenderer* r) {
    static const int building = mesh_id("Building"), coin = mesh_id("Coin"),
                     marker = mesh_id("ObjectiveMarker");
    const int id = mesh_id(r->mesh);
    const MeshShape& shape = mesh_shapes()[static_cast<std::size_t>(id)];
    glm::mat4 model = shape.spans_box_collider ? spanning(o) : o.transform().local_to_world();
    const Rig* rig = rig_of(o, r->mesh);
    const Paints paints = paints_of(o, r, shape, rig);
    // Leaves before fitted(), so a jointed body takes its object's matrix as it is.
    if (rig) return add_rig(w, *rig, o, model, paints);

    model = fitted(model, id, shape);
    // fitted() has left an object at unit scale unchanged, so this scale is the whole size given
    // to the building.
    if (id == building && o.transform().lossy_scale() == glm::vec3(1.0f))
        model = glm::scale(model, glm::vec3(10, 8, 10));  // an unsized building: a small block
    if (id == coin) {
        // Turning, each coin at its own angle.
        const glm::vec3 at(model[3]);
        // 3 radians a second is a turn in about 2.1 seconds. Coins 2 apart along x differ by 0.74
        // radians, so a row of them does not turn in step.
        model = glm::rotate(model, w.time * 3.0f + (at.x + at.z) * 0.37f, glm::vec3(0, 1, 0));
    }
    // Read once the walk is over, so it does not matter where among the objects the marker stands.
    if (id == marker) w.level_marks_objectives = true;
    WorldItem item;
    item.mesh = id;
    item.model = model;
    item.colour = paints.main;
    item.texture = paints.texture;
    w.out.world.push_back(std::move(item));
    if (shape.shadow > 0) add_shadow(w, model, glm::vec2(shape.shadow * 2.0f));
}

// What the robot holds, in its arms: a person lying across them, an animal held level.
void add_carried(World& w, const GameObject& holder) {
    // The chain expected is robot, "Container", holder. A holder with a MeshRenderer is left to
    // add_item(), which would otherwise draw it a second time.
    const GameObject* container = holder.parent();
    const GameObject* robot = container ? container->parent() : nullptr;
    if (!robot || !container || container->name() != "Container" ||
        holder.get_component<platform::MeshRenderer>())
        return;
    // True when the name begins with "RealAnimal"; what follows, such as a number, is ignored.
    const bool animal = holder.name().rfind("RealAnimal", 0) == 0;
    // Placed from the robot's matrix and not the holder's, so it lies in the arms wherever the
    // holder sits in its container.
    const glm::mat4 base = robot->transform().local_to_world();
    // An animal is turned about y and stands sideways in front of the chest. A person is turned
    // about z, which lays the body along the robot's -x from 0.55 on the other side, at 0.7 of its
    // size.
    glm::mat4 model;
    if (animal)
        model = base * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.62f, 0.55f)) *
                glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0));
    else
        model = base * glm::translate(glm::mat4(1.0f), glm::vec3(0.55f, 1.0f, 0.5f)) *
                glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1)) *
                glm::scale(glm::mat4(1.0f), glm::vec3(0.7f));
    // Both names must stay known to rig_for(), as the result is used without a test.
    const Rig& rig = *rig_for(animal ? "Dog" : "Figure");
    const MeshShape& shape = mesh_shapes()[static_cast<std::size_t>(mesh_id(rig.name))];
    // The closing `true` makes the body idle, without waving or a shadow, whatever its holder
    // does.
    add_rig(w, rig, holder, model, Paints{glm::vec4(shape.colour, 1), {}, {}, {}}, true);
}

// A beacon over every place the minimap marks, but the one the player is at.
void add_beacons(World& w, const platform::Minimap* map) {
    if (w.level_marks_objectives || !map) return;
    const GameObject* target = map->target.get();
    const glm::vec3 me = target ? target->transform().position() : map->centre();
    static const int beacon = mesh_id("ObjectiveMarker");
    for (const platform::MinimapMarker* m : g_markers) {
        const glm::vec3 at = m->transform().position();
        // Measured on the ground alone: a place 3 along x and 2 along z is 3.6 away and gets no
        // beacon, whatever its height.
        if (glm::length(glm::vec2(at.x - me.x, at.z - me.z)) < 4.0f) continue;
        WorldItem item;
        item.mesh = beacon;
        item.model = glm::translate(glm::mat4(1.0f), glm::vec3(at.x, 0, at.z));
        item.colour = glm::vec4(glm::vec3(m->color), 1.0f);
        w.out.world.push_back(std::move(item));
    }
}

// The markers the walk found, shown and within the map's range, as the map shows them;
// from the walk's own list, so that the copy allocates nothing.
void add_minimap(const platform::Minimap* map, Frame& out) {
    out.minimap_shown = map && map->enabled();
    if (!out.minimap_shown) return;
    const glm::vec3 centre = map->centre();
    // Guards the division below. The test inside the loop uses the map's range as it is, so a
    // range of 0 still leaves out markers away from the centre.
    const float range = map->range > 0 ? map->range : 1.0f;
    for (const platform::MinimapMarker* m : g_markers) {
        const glm::vec3 d = m->transform().position() - centre;
        if (glm::length(glm::vec2(d.x, d.z)) > map->range) continue;
        // Positions are fractions of the range: a marker 30 along x on a map with range 60 lands
        // at 0.5.
        out.minimap.push_back({glm::vec2(d.x, d.z) / range, m->color, marker_icon(m->label)});
    }
}

// The deeper of two cameras; the first on a tie.
void keep_deeper(const platform::Camera*& best, const platform::Component& c) {
    auto* camera = dynamic_cast<const platform::Camera*>(&c);
    if (camera && camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
}

CameraView view_of(const platform::Engine& engine, const platform::Camera* best) {
    if (!best) return overview(engine);
    CameraView view;
    view.position = best->transform().position();
    view.rotation = best->transform().rotation();
    view.field_of_view = best->field_of_view;
    view.near_clip = best->near_clip;
    view.far_clip = best->far_clip;
    return view;
}

// A not-interactable button's face is drawn faded, as engines tint a disabled button.
constexpr glm::vec4 kDisabledTint{0.6f, 0.6f, 0.6f, 0.5f};

UiItem& next_ui(Frame& out) {
    // The list grows but is not shortened here, and ui_count tells how much of it belongs to this
    // frame. Growing may move the items, so a reference from an earlier call must not be used
    // after this one.
    if (out.ui_count == out.ui.size()) out.ui.emplace_back();
    UiItem& item = out.ui[out.ui_count++];
    // Carried over the reset because assigning a fresh item would give the string's storage up. It
    // still holds the old characters, hence the clear() below.
    std::string text = std::move(item.text);  // its storage, for the next text
    item = UiItem{};
    item.text = std::move(text);
    item.text.clear();
    return item;
}

glm::vec4 sprite_uv(const platform::Sprite& s) {
    // Without a texture of known size the whole picture is used. Otherwise a rectangle 32 wide at
    // x 64 in a texture 256 wide runs from 0.25 to 0.375.
    if (!s.texture || s.texture->width <= 0 || s.texture->height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(s.texture->width), h = static_cast<float>(s.texture->height);
    return {s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.width) / w,
            (s.rect.y + s.rect.height) / h};
}

// The shown meshes of `o` and of everything under it, each its shape whole (a model on a
// turntable stands still), in its material's colour.
void add_meshes(const GameObject& o, std::vector<WorldItem>& out) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
        auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get());
        if (!r || !c->alive() || !r->enabled()) continue;
        WorldItem item;
        item.mesh = mesh_id(r->mesh);
        const MeshShape& shape = mesh_shapes()[static_cast<std::size_t>(item.mesh)];
        item.model = fitted(shape.spans_box_collider ? spanning(o) : o.transform().local_to_world(),
                            item.mesh, shape);
        item.colour = glm::vec4(shape.colour, 1);
        if (!r->materials.empty() && r->materials.front()) {
            // Taken as it is, white included, where paints_of() would keep the shape's colour.
            item.colour = r->materials.front()->color;
            item.texture = r->materials.front()->main_texture;
        }
        out.push_back(std::move(item));
    }
    for (const auto& child : o.children()) add_meshes(*child, out);
}

void add_model_view(const platform::ModelView& view, const platform::ScreenRect& r, Frame& out) {
    const GameObject* subject = view.subject.get();
    if (!subject || !subject->active_in_hierarchy()) return;
    UiItem& item = next_ui(out);
    item.kind = UiItem::Kind::Model;
    item.rect = r;
    // The item names a stretch of the shared model_items. add_meshes() appends to it without
    // adding screen items, so the stretch has no gaps and `item` stays valid meanwhile.
    item.model_first = out.model_items.size();
    add_meshes(*subject, out.model_items);
    item.model_count = out.model_items.size() - item.model_first;
    const glm::vec3 target = subject->transform().position() + view.look_at;
    const float pitch = glm::radians(view.pitch);
    CameraView& camera = item.model_camera;
    // On a circle behind the target, raised by the pitch: a distance of 4 at 30 degrees puts the
    // camera 2 up and about 3.46 back.
    camera.position = target + view.distance * glm::vec3(0, std::sin(pitch), -std::cos(pitch));
    camera.rotation =
        glm::quatLookAtLH(glm::normalize(target - camera.position), glm::vec3(0, 1, 0));
    camera.field_of_view = view.field_of_view;
    camera.near_clip = 0.1f;
    camera.far_clip = std::max(50.0f, view.distance * 4.0f);
}

float direction_of(glm::vec2 d) {
    return glm::degrees(std::atan2(d.y, d.x));
}

// The next label of `d`, reusing the storage a label had there in an earlier frame.
WheelLabel& next_label(WheelDraw& d, std::size_t& used) {
    // The list may grow and move here, so a label taken earlier must be finished before the next
    // is asked for.
    if (used == d.labels.size()) d.labels.emplace_back();
    WheelLabel& l = d.labels[used++];
    std::string text = std::move(l.text);
    l = WheelLabel{};
    l.text = std::move(text);
    l.text.clear();
    return l;
}

// The labels of one thing on a sector, turned so that their up points away from the
// centre (or to it, on the lower half, so none reads upside down): its picture where the
// thing is, its texts outside it towards the rim, where a sector is wider.
void add_wheel_labels(const GameObject& o, const platform::WheelFace& face, glm::vec2 at,
                      float span, WheelDraw& d, std::size_t& used) {
    // Something lying right on the wheel's centre has no direction of its own and is treated as
    // straight above it.
    const glm::vec2 out_dir = glm::length(at - d.centre) > 0
                                  ? glm::normalize(at - d.centre)
                                  : glm::vec2(0, 1);
    // A label's up is turned onto the radius: at the top of the wheel the direction is 90 and the
    // angle 0. At the bottom it is -90, the angle -180, and the half turn below brings it back to
    // 0.
    float angle = direction_of(out_dir) - 90.0f;
    // Never upside down: on the lower half the labels read with their top to the centre.
    if (const float a = std::remainder(angle, 360.0f); a > 90.0f || a < -90.0f) angle += 180.0f;
    const float unit = face.pixels_per_unit;
    const float icon = 0.26f * face.radius * unit;
    const float width = 0.45f * face.radius * unit;
    float inner = 0.0f, outer = 0.0f;  // how far the labels reach in and out of `at`
    bool has_picture = false;
    auto add = [&](const platform::Graphic& g, float height, bool outwards) {
        WheelLabel& label = next_label(d, used);
        // Labels are laid next to each other from `at`. Two texts 20 high stacked inwards have
        // their middles at -10 and -30; outside a picture 40 high the first lies at 30.
        const float from = outwards ? outer : -inner;
        label.centre = at + out_dir * (outwards ? from + height * 0.5f : from - height * 0.5f);
        (outwards ? outer : inner) += height;
        label.angle = angle;
        // No wider than the sector where it lies.
        const float across = 2.0f * glm::length(label.centre - d.centre) *
                             std::tan(glm::radians(span) * 0.5f) * 0.92f;
        // Limited by the sector's width at that distance from the centre: 100 pixels out in a 60
        // degree sector that is about 106, after 8 percent is left free.
        label.size = {std::min(width, across), height};
        label.colour = g.color;
        return &label;
    };
    // Pictures go first, in a loop of their own, because whether there is one decides on which
    // side the texts are put, wherever they stand among the components.
    for (const auto& c : o.components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const platform::Image*>(c.get()); image && image->sprite) {
            inner = outer = icon * 0.5f;
            // Added with no height so that the reach set above is left alone; position and size
            // are then filled in here.
            WheelLabel* l = add(*image, 0.0f, true);
            l->centre = at;
            l->size = {icon, icon};
            l->texture = image->sprite->texture;
            l->uv = sprite_uv(*image->sprite);
            has_picture = true;
        }
    }
    auto add_text = [&](const platform::Text& t) {
        // Beyond the picture, where the sector is wider; without one they stack inwards.
        WheelLabel* l = add(t, static_cast<float>(t.font_size) * 1.15f, has_picture);
        l->text.assign(t.text);
        l->font_size = t.font_size;
        l->face = static_cast<int>(t.face);
    };
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const platform::Text*>(c.get()); t && c->alive() && c->enabled())
            add_text(*t);
    for (const auto& child : o.children()) {
        if (!child->active_in_hierarchy()) continue;
        if (auto* t = child->get_component<platform::Text>(); t && t->enabled()) add_text(*t);
    }
}

// Like the rest of the frame, the face keeps the storage of its sectors and labels from
// one frame to the next.
void add_wheel(const platform::WheelFace* face, WheelDraw& d) {
    // Counts of the entries in use. The vectors keep last frame's entries during the fill and are
    // cut to these counts at the end.
    std::size_t sectors = 0, labels = 0;
    d.pointers.clear();
    d.shown = face != nullptr;
    if (!face) {
        d.sectors.clear();
        d.labels.clear();
        return;
    }
    const GameObject& o = face->game_object();
    const glm::vec3 origin = o.transform().position();
    const float unit = face->pixels_per_unit;
    // The offset from the wheel's origin in the x-y plane, scaled to screen units; depth is
    // ignored.
    auto on_screen = [&](glm::vec3 world) {
        return face->centre + glm::vec2(world.x - origin.x, world.y - origin.y) * unit;
    };
    d.centre = face->centre;
    d.radius = face->radius * unit;
    d.angle = face->angle();
    d.rim_colour = face->rim_colour;
    d.pointer_colour = face->pointer_colour;
    for (const platform::WheelFace::Pointer& p : face->pointers) {
        const GameObject* tip = p.tip.get();
        const GameObject* with = p.shown_with.get();
        // A pointer counts while the object it is shown with is active, so a hidden one lights no
        // sector.
        if (!tip || !with || !with->active_in_hierarchy()) continue;
        d.pointers.push_back(direction_of(on_screen(tip->transform().position()) - d.centre));
    }
    for (const auto& child : o.children()) {
        if (!child->active_in_hierarchy()) continue;
        auto* shape = child->get_component<platform::PolygonCollider2D>();
        if (!shape) continue;
        if (sectors == d.sectors.size()) d.sectors.emplace_back();
        WheelDraw::Sector& sector = d.sectors[sectors++];
        sector.outline.clear();
        sector.lit = false;
        // The outline goes through the child's own matrix, so it follows the wheel as it turns.
        const glm::mat4 m = child->transform().local_to_world();
        for (glm::vec2 p : shape->points)
            sector.outline.push_back(on_screen(glm::vec3(m * glm::vec4(
                glm::vec3(p, 0.0f) + shape->center.get(), 1.0f))));
        const auto& colours = face->sector_colours;
        // The count already includes this sector, hence the - 1. The colours repeat: with three of
        // them the fourth sector takes the first again.
        sector.colour = colours.empty() ? glm::vec4(1) : colours[(sectors - 1) % colours.size()];
        sector.labels_begin = labels;
        // An outline of fewer than three points has no span; 30 degrees then stands in to limit
        // the labels' width.
        const float span = sector.outline.size() >= 3 ? sector.span(d.centre) : 30.0f;
        for (const auto& art : child->children())
            if (art->active_in_hierarchy())
                add_wheel_labels(*art, *face, on_screen(art->transform().position()), span, d,
                                 labels);
        sector.labels_end = labels;
    }
    // Cut before sector_at() is asked below, which would otherwise also test sectors left from an
    // earlier frame.
    d.sectors.resize(sectors);
    d.labels.resize(labels, WheelLabel{});
    if (face->resting_after_turn())
        for (float p : d.pointers)
            if (int k = d.sector_at(p); k >= 0) d.sectors[static_cast<std::size_t>(k)].lit = true;
}
// A pressed face: a dark one lights up, any other darkens, so both read as pressed and
// their labels keep their contrast.
glm::vec4 pressed_colour(glm::vec4 c) {
    // The brightness as the eye weighs it, green most. A grey of 0.1 is below the limit and rises
    // to about 0.3, one of 0.5 drops to 0.36.
    const float light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    if (light < 0.15f) return {glm::mix(glm::vec3(c), glm::vec3(1.0f), 0.22f), c.a};
    return {glm::vec3(c) * 0.72f, c.a};
}

// What an object inherits from the control it lies in.
struct Within {
    // The index in the frame's ui list of the item that takes the taps for this object, or -1
    // outside a control.
    int control = -1;
    bool disabled = false;
};

// One object of a canvas and what it draws, then its children over it.
void add_ui(const platform::Engine& engine, const GameObject& o, const platform::ScreenRect& parent,
            Within within, Frame& out) {
    if (!o.active_in_hierarchy()) return;
    const auto* rt = o.get_component<platform::RectTransform>();
    // An object without a RectTransform takes its parent's whole rectangle and hands it on to its
    // children.
    const platform::ScreenRect r = rt ? rt->within(parent) : parent;
    const auto* button = o.get_component<platform::Button>();
    const auto* stick = o.get_component<platform::OnScreenControl>();
    // `within` is a copy, so the change reaches the children of this object but not its siblings.
    if (button && (!button->interactable || !button->enabled())) within.disabled = true;
    // A disabled control is drawn faded, labels and all; a held one darker.
    const glm::vec4 tint = within.disabled ? kDisabledTint : glm::vec4(1);
    bool held = false;
    glm::vec2 knob(0.0f);
    if (stick && stick->enabled()) {
        // A stick counts as held while some axis of its own is off zero, however that came about.
        for (const std::string& axis : stick->axes)
            if (engine.input().axis(axis) != 0.0f) held = true;
        if (stick->axes.size() >= 2)
            knob = glm::vec2(engine.input().axis(stick->axes[0]), engine.input().axis(stick->axes[1]));
    }
    // A button shows itself pressed while held and for a moment after a click.
    if (button && button->enabled() && !within.disabled && button->pressed()) held = true;
    const bool control = (button && button->enabled()) || (stick && stick->enabled());
    for (const auto& c : o.components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const platform::Image*>(c.get())) {
            // Noted before next_ui() raises the count, so that it is the index of the item about
            // to be added.
            const int index = static_cast<int>(out.ui_count);
            UiItem& item = next_ui(out);
            item.rect = r;
            item.colour = image->color * tint;
            if (held) item.colour = pressed_colour(item.colour);
            if (image->sprite) {
                item.texture = image->sprite->texture;
                item.uv = sprite_uv(*image->sprite);
            }
            item.fill = image->fill_amount();
            item.corner_radius = image->corner_radius;
            item.ring = image->ring;
            item.control = within.control;
            item.disabled = within.disabled;
            // The image becomes the control that later items of this object and its children refer
            // to. Its own `control` was set above and still names the enclosing one.
            if (control && image->raycast_target) {
                item.takes_taps = true;
                item.held = held;
                within.control = index;
            }
            // The knob follows its image directly and so lies over it. `item` must not be used
            // after this next_ui(), which may move the list.
            if (stick && stick->axes.size() >= 2) {
                UiItem& k = next_ui(out);
                k.kind = UiItem::Kind::Stick;
                k.rect = r;
                k.knob = knob;
                k.held = held;
                k.control = within.control;
            }
        } else if (auto* raw = dynamic_cast<const platform::RawImage*>(c.get())) {
            UiItem& item = next_ui(out);
            item.rect = r;
            item.colour = raw->color * tint;
            item.texture = raw->texture;
            item.control = within.control;
            item.disabled = within.disabled;
        } else if (auto* text = dynamic_cast<const platform::Text*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Text;
            item.rect = r;
            item.colour = text->color * tint;
            item.text = text->text;
            item.font_size = text->font_size;
            item.face = static_cast<int>(text->face);
            item.control = within.control;
            item.disabled = within.disabled;
        } else if (auto* slider = dynamic_cast<const platform::Slider*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Slider;
            item.rect = r;
            const float span = slider->max_value - slider->min_value;
            // A value of 4 between 0 and 10 fills 0.4; a slider without a range shows full.
            item.fill = span > 0 ? (slider->value() - slider->min_value) / span : 1.0f;
        } else if (dynamic_cast<const platform::Minimap*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Minimap;
            item.rect = r;
        } else if (auto* view = dynamic_cast<const platform::ModelView*>(c.get())) {
            add_model_view(*view, r, out);
        }
    }
    for (const auto& child : o.children()) add_ui(engine, *child, r, within, out);
}

// The canvases not inside another canvas, shown and enabled, in hierarchy order.
void find_canvases(const GameObject& o, std::vector<std::pair<int, const GameObject*>>& out) {
    if (!o.active_in_hierarchy()) return;
    // The search stops at a canvas, enabled or not. One nested inside is drawn by add_ui() as part
    // of the outer one, so its sorting order has no effect, and a disabled canvas hides those
    // within it.
    if (auto* c = o.get_component<platform::Canvas>()) {
        if (c->enabled()) out.push_back({c->sorting_order, &o});
        return;
    }
    for (const auto& child : o.children()) find_canvases(*child, out);
}

void add_screens(const platform::Engine& engine, Frame& out) {
    // Static so that its storage is kept between frames, and emptied before use.
    static thread_local std::vector<std::pair<int, const GameObject*>> canvases;
    canvases.clear();
    const platform::Scene* scenes[] = {engine.active_scene(), &engine.persistent_scene()};
    for (const platform::Scene* scene : scenes)
        if (scene)
            for (const auto& root : scene->roots()) find_canvases(*root, canvases);
    // Lower sorting orders first; of two with the same order the later one draws on top.
    // In place, one by one (std::stable_sort would ask for a buffer every frame).
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j - 1].first > canvases[j].first; --j)
            std::swap(canvases[j - 1], canvases[j]);
    // Laid out against the reference screen, so the items' rectangles are in its units and not in
    // pixels of the window.
    for (const auto& [order, canvas] : canvases)
        add_ui(engine, *canvas, platform::ScreenRect{{0, 0}, platform::kReferenceScreen}, {}, out);
}

}  // namespace

// Measured between the second and the last point, so the outline is expected to start at its tip
// by the centre. Corners along (1, 0) and (0, 1) give atan2(1, 0), 90 degrees, in either order of
// winding.
float WheelDraw::Sector::span(glm::vec2 centre) const {
    if (outline.size() < 3) return 0.0f;
    const glm::vec2 a = outline[1] - centre, b = outline.back() - centre;
    return std::abs(glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b))));
}

int WheelDraw::sector_at(float degrees) const {
    const float a = glm::radians(degrees);
    // The point tested lies at 85 percent of the radius, inside the rim, where the outlines are
    // expected to reach.
    const glm::vec2 p = centre + 0.85f * radius * glm::vec2(std::cos(a), std::sin(a));
    for (std::size_t k = 0; k < sectors.size(); ++k) {
        const auto& pts = sectors[k].outline;
        if (pts.size() < 3) continue;
        // The point is inside when it lies on the same side of each edge, which works for both
        // windings but needs a convex outline.
        int sign = 0;
        bool inside = true;
        for (std::size_t i = 0; i < pts.size() && inside; ++i) {
            const glm::vec2 e = pts[(i + 1) % pts.size()] - pts[i], q = p - pts[i];
            const float cross = e.x * q.y - e.y * q.x;
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            // A point right on an edge's line decides nothing, so on a border shared by two
            // sectors the earlier one is returned.
            if (s == 0) continue;
            if (sign == 0) sign = s;
            inside = s == sign;
        }
        if (inside) return static_cast<int>(k);
    }
    return -1;
}

char32_t marker_icon(const std::string& label) {
    namespace icon = platform::icon;
    if (label == "car") return icon::kCar;
    if (label == "victim") return icon::kPerson;
    if (label == "finish") return icon::kFlag;
    if (label == "Robot" || label == "robot") return icon::kNavigation;
    if (label.empty()) return 0;
    return icon::kPlace;  // a zone or a door: where to go
}

// Chooses by keep_deeper() and view_of() over the scenes in the same order as capture_frame(), so
// both settle on the same camera.
CameraView choose_camera(const platform::Engine& engine) {
    const platform::Camera* best = nullptr;
    for_each_shown_component(
        engine, [&](const GameObject&, const platform::Component& c) { keep_deeper(best, c); });
    return view_of(engine, best);
}

// One walk over the scenes, without allocating once the lists have their size: the game
// thread does this every frame while a window is open.
void capture_frame(const platform::Engine& engine, Frame& out) {
    out.number = engine.frame_count();
    out.time = static_cast<float>(engine.time());
    out.world.clear();
    out.minimap.clear();
    g_markers.clear();
    // Cleared before the walk; motion_of() sets it again for the bodies met, and the rest are
    // dropped afterwards.
    for (Motion& m : g_motions) m.seen = false;
    World w{engine, out, out.time};
    const platform::Camera* best = nullptr;
    const platform::Minimap* map = nullptr;
    const platform::WheelFace* wheel = nullptr;
    const platform::Scene* scenes[] = {engine.active_scene(), &engine.persistent_scene()};
    for (const platform::Scene* scene : scenes) {
        if (!scene) continue;
        scene->for_each_object([&](GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            bool draws = false;
            for (const auto& c : o.components()) {
                if (!c->alive()) continue;
                if (auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get())) {
                    // Set even for a disabled renderer, so an object with its mesh switched off is
                    // not taken for something carried.
                    draws = true;
                    if (r->enabled()) add_item(w, o, r);
                } else if (auto* mm = dynamic_cast<const platform::Minimap*>(c.get())) {
                    // The first map found is kept, enabled or not: a disabled one is left out by
                    // add_minimap() but still guides add_beacons().
                    if (!map) map = mm;
                } else if (auto* face = dynamic_cast<const platform::WheelFace*>(c.get())) {
                    if (!wheel && face->enabled()) wheel = face;
                } else if (auto* mark = dynamic_cast<const platform::MinimapMarker*>(c.get())) {
                    if (mark->enabled()) g_markers.push_back(mark);
                } else {
                    keep_deeper(best, *c);
                }
            }
            if (!draws && o.parent() && o.parent()->name() == "Container")
                add_carried(w, o);
        });
    }
    // Needs the complete marker list, the map and the flag for the level's own markers, so it has
    // to follow the walk.
    add_beacons(w, map);
    // Otherwise bodies that are gone would pile up, and a new object at an old address would take
    // over its gait.
    std::erase_if(g_motions, [](const Motion& m) { return !m.seen; });
    out.camera = view_of(engine, best);
    add_minimap(map, out);
    add_wheel(wheel, out.wheel);
    // Reset as a count and not by clearing the list, which would free the texts' storage that
    // next_ui() reuses. Both resets must precede add_screens(), which fills the two lists.
    out.ui_count = 0;
    out.model_items.clear();
    add_screens(engine, out);
}

}  // namespace rr::render
