/*
 * Adds up the turn itself and overwrites the subject's local rotation, so a tilt set elsewhere is
 * lost.
 */
#include "kit/model_view.hpp"

#include "engine/engine.hpp"

#include <cmath>

namespace rr::platform {

void ModelView::update() {
    GameObject* s = subject.get();
    if (!s) return;
    turned_ = std::fmod(turned_ + turn_speed * static_cast<float>(engine().delta_time()), 360.0f);
    s->transform().set_local_euler_angles({0.0f, turned_, 0.0f});
}

}  // namespace rr::platform
