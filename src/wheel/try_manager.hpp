#pragma once
// The reward wheel's tries per visit. A turn takes one try a second after it starts;
// turns started within that second share it.

#include "engine/component.hpp"

#include <cstdint>

namespace rr {

class TryManager : public platform::Component {
  public:
    std::int32_t Tries = 0;
    std::int32_t IntialTries = 0;
    bool once = false;

    void awake() override;
    void start() override;

    void OnSpin();
    void BoolTrue();
    // The free turn: the tries of a fresh visit again.
    void ResetTries();
};

}  // namespace rr
