#pragma once
// Components that play their object's sounds from what the object does: the car's
// engine, the robot's steps and jets, a turning wheel's ticks and its rest, and a panel
// that pauses the game's sounds while it is up.

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

#include <glm/vec3.hpp>

#include <string>

namespace rr::platform {

class CarController;
class RobotController;

// The engine's loop, on while `driving` (the driver's view) is up; its pitch and level
// rise with the car's speed.
class EngineSound : public Component {
  public:
    Ref<CarController> car;
    Ref<GameObject> driving;
    Ref<AudioSource> engine;
    float idle_pitch = 0.8f;  // standing
    float top_pitch = 2.2f;   // at the car's top speed
    float idle_volume = 0.25f;
    float top_volume = 0.6f;

    void update() override;
};

// A step every `stride` metres the robot walks on the ground, the jets' loop while it
// flies; only while `playing` (its view) is up.
class RobotSounds : public Component {
  public:
    Ref<RobotController> robot;
    Ref<GameObject> playing;
    Ref<AudioSource> steps;
    Ref<AudioSource> jets;
    float stride = 1.6f;  // metres

    void update() override;

  private:
    glm::vec3 last_{0.0f};
    float walked_ = 0.0f;
    bool placed_ = false;
};

// Ticks each time the object's turn about z crosses into another `sector_degrees` sector,
// and plays `prize` when it comes to rest after a turn.
class SectorTicker : public Component {
  public:
    Ref<AudioSource> tick;
    Ref<AudioSource> prize;
    float sector_degrees = 30.0f;

    void update() override;

  private:
    long sector_ = 0;
    bool placed_ = false;
    bool turning_ = false;
    float last_angle_ = 0.0f;
};

// An audio source of `clip` on `o`.
AudioSource& add_sound(GameObject& o, std::string clip, bool loop = false,
                       bool play_on_awake = false);

// Pauses every pausable sound while this object is up (the pause panel).
class PausesSound : public Component {
  public:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
};

}  // namespace rr::platform
