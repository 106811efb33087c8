/*
 * Small frame-driven and enable-driven behaviours that keep almost no state: the one value carried
 * between frames is the shaker's rest position.
 */
#include "mission/small_behaviours.hpp"

#include "engine/engine.hpp"

#include <glm/geometric.hpp>

namespace rr {

using platform::Space;

void tirerotate::update() {
    float dt = static_cast<float>(engine().delta_time());
    transform().rotate({Tirespeed * dt, 0.0f, 0.0f}, Space::Self);
}

void New::on_enable() {
    if (auto* t = Timer.get()) t->set_active(false);
}

void New::on_disable() {
    if (auto* t = Timer.get()) t->set_active(true);
}

void CameraShake::awake() {
    // Filled in before the first on_enable(), which reads the rest position from it.
    if (!camTransform) camTransform = &game_object();
}

void CameraShake::on_enable() {
    if (auto* t = camTransform.get()) rest_ = t->transform().local_position();
}

void CameraShake::update() {
    auto* t = camTransform.get();
    if (!t) return;
    // A uniform point inside the unit sphere, by rejection.
    auto& rng = engine().random();
    glm::vec3 p;
    do {
        p = {rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    // The offset is added to the stored rest position, not to the current one, so the shakes never
    // add up to a drift.
    t->transform().set_local_position(rest_ + p * shakeAmount);
}

void MouseOrbitImproved::update() {
    const auto& input = engine().input();
    float dx = input.axis("Mouse X");
    float dy = input.axis("Mouse Y");
    if (dx == 0.0f && dy == 0.0f) return;
    float dt = static_cast<float>(engine().delta_time());
    auto& tr = transform();
    tr.rotate_around(target->transform().position(), {0, 1, 0}, dx * dt * moveSpeed);
    // The right axis is read after the turn above, so the tilt follows the object's new sideways
    // direction.
    tr.rotate_around(target->transform().position(), tr.right(), -dy * dt * moveSpeed);
}

}  // namespace rr
