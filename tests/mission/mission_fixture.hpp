#pragma once
// The real "GamePlay" scene for a chosen mode and level, on a manual clock.

#include "mission/dailogs.hpp"
#include "mission/game_manager.hpp"
#include "mission/level_data.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/timer.hpp"
#include "engine/ui/ui_touch.hpp"
#include "scenes/build_list.hpp"
#include "scenes/gameplay_scene.hpp"
#include "state/run_state.hpp"
#include "support/engine_fixture.hpp"
#include "support/scene_objects.hpp"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr::testing {

// The shipped level files, read once; a refused file fails the test that asks.
inline const levels::LevelSet& shipped_levels() {
    static const std::optional<levels::LevelSet> set = [] {
        const char* assets = std::getenv("RR_ASSETS");
        std::string why;
        auto loaded = levels::load_levels(std::string(assets ? assets : "") + "/levels", why);
        if (!loaded) ADD_FAILURE() << why;
        return loaded;
    }();
    if (!set) throw std::runtime_error("the shipped level files do not load");
    return *set;
}

// The game's build list, with stand-in scenes for the ones the mission leaves for, and
// an optional change to the mission scene's data right after it is built.
inline platform::BuildList mission_build_list(std::function<void(platform::Scene&)> tweak = {}) {
    platform::BuildList list;
    const platform::BuildList game = scenes::game_build_list();
    for (const auto& e : game.entries()) {
        if (e.name == "GamePlay" && tweak) {
            list.add(e.index, e.name, [builder = e.builder, tweak](platform::Scene& s) {
                builder(s);
                tweak(s);
            });
        } else {
            list.add(e.index, e.name, e.builder);
        }
    }
    if (!list.by_name("MainMenu")) list.add(1, "MainMenu", [](platform::Scene&) {});
    if (!list.by_name("LEVEL")) list.add(3, "LEVEL", [](platform::Scene&) {});
    return list;
}

// The first component of a type in a scene being built.
template <class T>
T* component_in(platform::Scene& s) {
    T* found = nullptr;
    s.for_each_object([&](platform::GameObject& o) {
        if (!found) found = o.get_component<T>();
    });
    return found;
}

class Mission {
  public:
    // Stores the mode and level, then loads "GamePlay" and runs its first frame.
    Mission(int mode, int level, double fps = 60.0,
            std::function<void(platform::Scene&)> tweak = {}, bool load_now = true)
        : t_(std::make_unique<TestEngine>(mission_build_list(std::move(tweak)), fps)), fps_(fps) {
        prefs().set_int("Mode", mode);
        prefs().set_int("Clevels", level);
        if (load_now) load();
    }

    void load() { t_->load("GamePlay"); }

    TestEngine& t() { return *t_; }
    platform::Engine& engine() { return t_->engine(); }
    platform::SettingsStore& prefs() { return t_->engine().prefs(); }
    platform::CaptureLogSink& log() { return t_->log(); }

    void frame() { t_->frame(); }
    void frames(int n) { t_->frames(n); }
    // Frames covering `seconds` at this mission's frame rate.
    void run(double seconds) { frames(static_cast<int>(seconds * fps_ + 0.5)); }

    MyGameManager& setup() { return *MyGameManager::ins; }
    GAME_MANAGER& outcome() { return *GAME_MANAGER::instance; }
    dailogs& dialogue() { return *dailogs::instance; }
    TIMER& timer() {
        auto* timer = find_any(engine(), "TIMER");
        if (!timer || !timer->get_component<TIMER>()) throw std::runtime_error("no TIMER");
        return *timer->get_component<TIMER>();
    }

    platform::GameObject& obj(std::string_view name) { return object_named(engine(), name); }
    platform::Button& button(std::string_view name) {
        auto* b = obj(name).get_component<platform::Button>();
        if (!b) throw std::runtime_error("no button on " + std::string(name));
        return *b;
    }
    // A tap at the centre of the button, as the player makes it; false when it is covered
    // there or would not take it.
    bool tap(std::string_view name) {
        button(name);  // there is one
        return platform::tap(obj(name));
    }
    const std::string& dialogue_text() { return dialogue().dailog->text; }

    // Opens the level for play: in the race the set-up does it 2 s after the start; in the
    // rescue modes the end of the level's cut-scene does it.
    void open_level() {
        const int mode = prefs().get_int("Mode", 0);
        if (mode == 2) {
            run(2.0);
        } else if (mode != 1 && mode != 3) {
            // No level and so no cut-scene: opened by hand.
            setup().objectivePanel->set_active(true);
            dialogue().OnPanelOn();
        } else {
            // The level's cut-scene plays to its end step.
            for (int n = 0; n < 20 * fps_ && !setup().objectivePanel->active_self(); ++n) frame();
            if (!setup().objectivePanel->active_self())
                throw std::runtime_error("the cut-scene never opened the level");
        }
    }
    // Closes the opening dialogue the way the player does.
    void close_dialogue() { ASSERT_TRUE(tap("offPanal")); }

  private:
    std::unique_ptr<TestEngine> t_;
    double fps_;
};

}  // namespace rr::testing
