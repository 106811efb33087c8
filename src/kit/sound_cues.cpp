/*
 * Polls the game's state in each update and turns it into sound: loops are started or stopped to
 * match a condition, and single sounds fire when a distance or an angle passes a mark. The
 * components that measure movement keep their last reading, so their first update only records
 * where they start. The pause component works from its object's enable, disable and destroy calls
 * instead.
 */
#include "kit/sound_cues.hpp"

#include "engine/engine.hpp"
#include "kit/car_controller.hpp"
#include "kit/robot_controller.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

namespace {

// Plays a loop while `on`, stops it when not.
void keep_looping(AudioSource& s, bool on) {
    // A loop already playing is left alone; calling play() in every update could start it over.
    if (on && !s.is_playing()) s.play();
    if (!on && s.is_playing()) s.stop();
}

bool is_up(const Ref<GameObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

void EngineSound::update() {
    if (!engine) return;
    const bool on = car && is_up(driving);
    keep_looping(*engine, on);
    if (!on) return;
    // A top speed of zero or less counts as standing, which avoids dividing by it. At half speed
    // the default pitch is 0.8 + 1.4 * 0.5 = 1.5.
    const float share = car->max_speed > 0
                            ? std::clamp(std::fabs(car->speed()) / car->max_speed, 0.0f, 1.0f)
                            : 0.0f;
    engine->pitch = idle_pitch + (top_pitch - idle_pitch) * share;
    engine->volume = idle_volume + (top_volume - idle_volume) * share;
}

void RobotSounds::update() {
    const glm::vec3 at = game_object().transform().position();
    const float moved = placed_ ? std::hypot(at.x - last_.x, at.z - last_.z) : 0.0f;
    last_ = at;
    placed_ = true;
    const bool on = robot && is_up(playing);
    const bool flying = on && robot->flying();
    if (jets) keep_looping(*jets, flying);
    // A jump from place to place (a hand-over, a respawn) is no walk.
    if (!on || flying || !robot->grounded() || moved > 2.0f) {
        walked_ = 0.0f;
        return;
    }
    walked_ += moved;
    if (walked_ >= stride) {
        // The remainder counts towards the next step: 1.7 m walked with a stride of 1.6 leaves 0.1
        // m.
        walked_ = std::fmod(walked_, stride);
        if (steps) steps->play();
    }
}

void SectorTicker::update() {
    const float angle = game_object().transform().local_euler_angles().z;
    if (!placed_) {
        placed_ = true;
        last_angle_ = angle;
        sector_ = std::lround(std::floor(angle / sector_degrees));
        return;
    }
    const long sector = std::lround(std::floor(angle / sector_degrees));
    if (sector != sector_ && tick) tick->play();
    sector_ = sector;
    const bool moving = angle != last_angle_;
    last_angle_ = angle;
    // Rest is the first update that reads exactly the same angle as the one before, so the prize
    // plays once per turn.
    if (turning_ && !moving && prize) prize->play();
    turning_ = moving;
}

AudioSource& add_sound(GameObject& o, std::string clip, bool loop, bool play_on_awake) {
    auto& s = o.add_component<AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    s.play_on_awake = play_on_awake;
    return s;
}

void PausesSound::on_enable() {
    engine().audio.paused = true;
}

void PausesSound::on_disable() {
    engine().audio.paused = false;
}

void PausesSound::on_destroy() {
    engine().audio.paused = false;
}

}  // namespace rr::platform
