#pragma once
// Four small scene behaviours that act only on their own object or on objects set in
// the scene: a wheel spinner, a panel that hides another object while enabled, a
// camera shaker and a drag-driven orbit camera.

#include "engine/component.hpp"
#include "engine/object.hpp"

#include <glm/vec3.hpp>

namespace rr {

// Spins its object about the local x axis.
class tirerotate : public platform::Component {
  public:
    float Tirespeed = 0.0f;  // degrees per second
    void update() override;
};

// Hides `Timer` while this component is enabled, shows it again when disabled.
class New : public platform::Component {
  public:
    platform::Ref<platform::GameObject> Timer;
    void on_enable() override;
    void on_disable() override;
};

// Jitters `camTransform` around the local position it had when last enabled.
class CameraShake : public platform::Component {
  public:
    platform::Ref<platform::GameObject> camTransform;  // the own object when empty
    float shakeAmount = 0.7f;

    void awake() override;
    void on_enable() override;
    void update() override;
    glm::vec3 rest_position() const { return rest_; }

  private:
    glm::vec3 rest_{0.0f};
};

// Orbits its object around `target` from the drag axes "Mouse X" and "Mouse Y".
class MouseOrbitImproved : public platform::Component {
  public:
    platform::Ref<platform::GameObject> target;
    float moveSpeed = 300.0f;
    void update() override;
};

}  // namespace rr
