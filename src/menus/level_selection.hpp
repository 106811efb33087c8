#pragma once
// The level selection: a mode (opened by the progress of the modes before it), a level of
// that mode (opened by the mode's own progress), and the mission after an eight-second
// loading display.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"

#include <vector>

namespace rr::menus {

class LEVEL_SELECTION : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    // Level buttons of modes 1 to 3 in level order, each with a button that is
    // interactable once the level is open; the scene starts them all locked.
    std::vector<ObjectRef> levels, levels2, levels3;
    // Lock icons over the level buttons, parallel to them; the scene starts them shown.
    std::vector<ObjectRef> images, images2, images3;
    ObjectRef Canvas1;  // the level panel
    ObjectRef Canvas2;  // the mode panel
    ObjectRef msg1;     // mode 2 is still locked
    ObjectRef msg2;     // mode 3 is still locked
    ObjectRef loading;  // shown while the mission loads
    platform::Ref<platform::Slider> load;
    ObjectRef exitPanal;

    // How far each mode's predecessor must have come for the mode to open.
    static constexpr int kMode2Needs = 2;  // "levels"
    static constexpr int kMode3Needs = 5;  // "levels2"
    static constexpr double kRefreshSeconds = 0.5;
    static constexpr double kStartSeconds = 8.0;
    static constexpr int kLevelsPerMode = 10;

    LEVEL_SELECTION();
    void start() override;

    void Mission(int index);
    void Selected_level(int i);
    void StartGamePlay();
    void back_fn();
    void yes();
    void no();

    void Levels();
    void go();
    platform::Sequence goPlus();

    // Whether mode `index` can be chosen, by its predecessor's progress.
    static bool mode_open(int index);
    // Whether the stored mode and level are open, as the buttons show them.
    static bool chosen_level_open();
};

}  // namespace rr::menus
