#pragma once
// The reward wheel's small scene components: a coin prize paid when shown, a message
// panel shown with a text, and the scene switcher with the start panel.

#include "engine/animation.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"

#include <cstdint>
#include <string>

namespace rr {

// Pays a coin prize each time its object is shown.
class GiveReward : public platform::Component {
  public:
    void on_enable() override;
};

// Shows its panel with its text each time its object is shown.
class PopUp : public platform::Component {
  public:
    platform::Ref<platform::GameObject> pop_up_panel;
    std::string text_to_show;
    platform::Ref<platform::Text> pop_up_text;

    void on_enable() override;
};

// Switches scenes by build index and closes the start panel. Before its first frame it
// opens the reward wheel (build index 2), unless that is the scene it is already in.
class Handling : public platform::Component {
  public:
    static constexpr std::int32_t kWheelBuildIndex = 2;
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Animator> anim;

    void awake() override;
    void start() override;

    void swtich(std::int32_t index);
    void swtichCancel(std::int32_t index);
    void on_go();
};

}  // namespace rr
