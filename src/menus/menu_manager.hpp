#pragma once
// The main menu: on to the vehicle selection, the sound switch, the quit panel, and the
// privacy, rating and more-games links. Every button calls OnButtunClick with its name.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"

#include <string>

namespace rr::menus {

class MENU_MANAGER : public platform::Component {
  public:
    platform::Ref<platform::Button> soundOn;   // shown while the sound is on
    platform::Ref<platform::Button> soundOff;  // shown while the sound is off
    platform::Ref<platform::GameObject> exitPanal;

    MENU_MANAGER();
    void start() override;

    // Exact, case-sensitive names; any other name does nothing.
    void OnButtunClick(const std::string& ButtonName);
};

}  // namespace rr::menus
