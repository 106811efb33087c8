#pragma once
// Shows a variant's pointers only while the wheel rests after a turn of this visit, so a
// pointer meets one sector per turn, the one the wheel stopped at, instead of every
// sector it passes. While the wheel turns they are hidden, which ends their contacts.

#include "engine/component.hpp"
#include "engine/object.hpp"

#include <vector>

namespace rr {

class FortuneWheelManager;

class PointerRest : public platform::Component {
  public:
    platform::Ref<FortuneWheelManager> wheel;
    std::vector<platform::Ref<platform::GameObject>> pointers;

    void update() override;

  private:
    bool turned_ = false;
};

}  // namespace rr
