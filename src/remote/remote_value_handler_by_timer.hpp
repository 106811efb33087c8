#pragma once
// The remote-configured interstitial countdown of the mission scene: counts the remote
// interval down in game time and, each time it runs out, logs the parameter's name and
// starts again from a fresh read. It requests no advertisement.

#include "engine/component.hpp"

namespace rr {

class remotevaluehandlerbytimer : public platform::Component {
  public:
    float timeRemaining = 0.0f;  // seconds left in this countdown
    bool interCalled = true;     // the countdown may restart when it runs out

    void start() override;
    void update() override;

  private:
    // "KRT517_interstitial_countdown" in seconds; an empty value or one that is no whole
    // number is logged and counts as the registered 60.
    float countdown() const;
};

}  // namespace rr
