#pragma once
// The waiting moments between screens: a real background load behind a progress bar,
// two timed overlays whose bars fill over a set time (and switch on their panel's ad
// placements on the way), and the way back to the first scene.

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace rr::platform {

class SceneLoadOperation;

}  // namespace rr::platform

namespace rr::menus {

// A background load of a named scene, shown on an overlay with a progress bar; also a
// typewriter for a line on that overlay.
class loading : public platform::Component {
  public:
    platform::Ref<platform::GameObject> load;  // the overlay
    platform::Ref<platform::Slider> slider;    // the progress bar, 0 to 1
    platform::Ref<platform::Text> dailog;
    std::string sentences;
    float TypingSpeed = 0.05f;  // seconds per character

    loading();
    // Shows the overlay and loads `Sean` in the background; the scene is let in once the
    // load is ready.
    void load_screen(const std::string& Sean);
    // Types `sentences` into `dailog`, one 16-bit text unit per wait.
    platform::Sequence Chating();

  private:
    platform::Sequence Follow(std::shared_ptr<platform::SceneLoadOperation> op);
};

// What the two timed overlays share: a bar that fills by the frame's game time over
// `TimeDelay` seconds, a step once it is past 70 %, and closing itself when full.
class FillingOverlay : public platform::Component {
  public:
    platform::Ref<platform::Image> Bar;
    float TimeDelay = 1.0f;  // seconds from empty to full
    bool Check = false;      // the placements are still to be switched on

    static constexpr float kPlacementsAt = 0.7f;

  protected:
    void start_filling();
    void empty_bar();
    // Switches the placement of class P on the parent object on or off, if it is there.
    template <class P>
    void switch_placement(bool on) {
        if (platform::GameObject* panel = game_object().parent())
            if (P* placement = panel->get_component<P>()) placement->set_enabled(on);
    }
    virtual void past_placement_mark() = 0;
    virtual void filled() {}

  private:
    platform::Sequence Fill();
};

// The entry overlay of a panel: once per showing it switches on the panel's placements,
// and when full it reports to the screen through `PlayerCheck`.
class PanelDealy : public FillingOverlay {
  public:
    // The overlay started most recently; the vehicle selection screen watches it.
    static inline platform::Ref<PanelDealy> ins;

    bool PlayerCheck = false;        // the bar has filled; cleared by the reader
    bool isNeededTimeScale = false;  // false: closing the overlay stops game time

    void on_enable() override;
    void start() override;
    void on_disable() override;

  protected:
    void past_placement_mark() override;
    void filled() override { PlayerCheck = true; }
};

// A lighter twin with one placement, switched on during its first fill only, and no
// effect on game time when it closes.
class LoadingDelay : public FillingOverlay {
  public:
    void start() override { Check = true; }
    void on_enable() override;
    void on_disable() override { empty_bar(); }

  protected:
    void past_placement_mark() override;
};

// Back to the first scene of the build, from any scene.
class MiniGameIndex : public platform::Component {
  public:
    MiniGameIndex();
    void LoadScene();
};

// Put back as the program starts, for every new run.
inline const bool loading_screens_run_start = platform::keep_run_start(PanelDealy::ins);

}  // namespace rr::menus
