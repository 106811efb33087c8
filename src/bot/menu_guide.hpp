#pragma once
// The way through the menus to a mission, as a player finds it: from the splash on to the
// main menu, its Play, the vehicle selection's map, the level selection's mode and level
// and its start button; from a mission's end panel on with NEXT, or HOME. Ads and the
// cross-promotion dialogue met on the way are closed once read. At most one tap a look.

#include "bot/autoplay.hpp"
#include "bot/hands.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

namespace rr::bot {

class MenuGuide {
  public:
    // A panel is closed once it has been up this long.
    static constexpr double kReadSeconds = 0.5;
    // A level button that has not opened this long after its mode's levels came up stays
    // locked.
    static constexpr double kLockedAfterSeconds = 5.0;

    enum class Step { on_the_way, arrived, locked };

    // One look at the screen on the way to `m` at game time `now`. `arrived` once the
    // mission scene is loaded after its start button.
    Step step(platform::Engine& engine, Hands& hands, const Mission& m, double now);

  private:
    Step level_selection(platform::Engine& engine, Hands& hands, const Mission& m, double now);
    bool tap_first(platform::Engine& engine, Hands& hands,
                   std::initializer_list<std::string_view> names);

    std::string scene_;
    bool started_ = false;  // the start button was tapped in this visit of the level selection
    bool picked_ = false;   // the level button was
    double levels_since_ = -1.0;  // when the mode's levels were first seen in this visit
    const platform::GameObject* reading_ = nullptr;
    double reading_since_ = 0.0;
};

}  // namespace rr::bot
