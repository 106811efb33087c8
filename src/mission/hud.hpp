#pragma once
// The mission HUD's live parts: the coin balance on its chip, and the get-in / get-out
// button that boards the car when the robot stands at it and leaves the car once it is
// parked where the robot gets out.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "kit/cached_component.hpp"

#include <cstdint>
#include <vector>

namespace rr {

class TriggerManager;

// Shows the stored coin balance; the text is written only when the balance changes.
class CoinCounter : public platform::Component {
  public:
    platform::Ref<platform::Text> text;

    void start() override;
    void update() override;

  private:
    std::int64_t shown_ = -1;
    std::uint64_t read_at_ = 0;  // the store's version the balance was read at
};

// Shows `get_in` while the robot is in control, the car can be boarded and the robot
// stands within `reach` metres of the boarding trigger; shows `get_out` while the car is
// driven, interactable only while it stands in a parking zone where the robot gets out.
// Neither shows while the fade covers a hand-over.
class CarDoor : public platform::Component {
  public:
    platform::Ref<platform::GameObject> get_in, get_out;
    float reach = 3.0f;

    void GetIn();
    void GetOut();

    void start() override;
    void update() override;

  private:
    bool robot_at_car() const;
    TriggerManager* parked_in() const;
    std::vector<platform::Ref<TriggerManager>> parkings_;  // the level's "Cube1" zones
    // The ones active and enabled, as of a count of scene edits: showing, hiding, enabling
    // and disabling are all edits, and the car is asked about every frame.
    mutable std::vector<platform::Ref<TriggerManager>> open_parkings_;
    mutable std::uint64_t opened_at_ = 0;
    mutable bool opened_ = false;
    mutable platform::CachedComponent<platform::BoxCollider> boarding_box_;
    platform::CachedComponent<platform::Button> get_out_button_;
};

}  // namespace rr
