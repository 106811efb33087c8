#include "bot/menu_guide.hpp"

#include "bot/screen.hpp"
#include "engine/engine.hpp"

#include <fmt/format.h>

#include <string_view>

namespace rr::bot {

namespace {

using platform::GameObject;

// The ads and the cross-promotion dialogue, kept across scene loads, and the level
// selection's messages of a locked mode.
constexpr std::string_view kKeptCloseButtons[] = {"Close", "CloseCPBtn"};

// Screens whose way on is one button, in the order they are tried.
struct Way {
    std::string_view scene;
    std::initializer_list<std::string_view> buttons;
};
const Way kWays[] = {
    {"MainMenu", {"Play"}},
    {"GunSelection", {"gotomap"}},
    {"Showroom", {"SelectButton"}},
    // A mission that has ended: the win panel leads to the level selection, the fail and
    // all-levels-done panels to the main menu.
    {"GamePlay", {"NEXT", "HOME"}},
};

GameObject* shown(platform::Engine& e, std::string_view name) {
    GameObject* o = e.find(name);
    return o && o->active_in_hierarchy() ? o : nullptr;
}

GameObject* tappable(platform::Engine& e, std::string_view name) {
    for (GameObject* b : tappable_buttons(e))
        if (b->name() == name) return b;
    return nullptr;
}

// The level buttons of each mode, as the level selection names them.
std::string level_button(const Mission& m) {
    const char* field = m.mode == 1 ? "levels" : (m.mode == 2 ? "levels2" : "levels3");
    return fmt::format("{}[{}]", field, m.level);
}

}  // namespace

bool MenuGuide::tap_first(platform::Engine& engine, Hands& hands,
                          std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (GameObject* b = tappable(engine, name)) return hands.tap(*b);
    return false;
}

MenuGuide::Step MenuGuide::step(platform::Engine& engine, Hands& hands, const Mission& m,
                                double now) {
    const platform::Scene* scene = engine.active_scene();
    const std::string name = scene ? scene->name() : std::string();
    if (name != scene_) {
        if (scene_ == "LEVEL" && started_ && name == "GamePlay") {
            scene_ = name;
            started_ = picked_ = false;
            return Step::arrived;
        }
        scene_ = name;
        started_ = picked_ = false;
        levels_since_ = -1.0;
    }
    // Whatever covers the screen is read, then closed.
    if (GameObject* close = kept_button(engine, kKeptCloseButtons)) {
        if (close != reading_) {
            reading_ = close;
            reading_since_ = now;
        }
        if (now - reading_since_ >= kReadSeconds) hands.tap(*close);
        return Step::on_the_way;
    }
    reading_ = nullptr;
    if (name == "LEVEL") return level_selection(engine, hands, m, now);
    for (const Way& way : kWays)
        if (way.scene == name) tap_first(engine, hands, way.buttons);
    return Step::on_the_way;
}

MenuGuide::Step MenuGuide::level_selection(platform::Engine& engine, Hands& hands, const Mission& m,
                                           double now) {
    if (started_) return Step::on_the_way;  // the mission is loading
    // A locked mode says so, and no level of it can be chosen.
    for (const char* message : {"msg1", "msg2"})
        if (shown(engine, message)) return Step::locked;
    const std::string mode_button = fmt::format("Mission({})", m.mode);
    if (tap_first(engine, hands, {mode_button})) return Step::on_the_way;
    // The level panel shows another mode's levels: back to the modes.
    const std::string group = fmt::format("Mode{}", m.mode);
    if (shown(engine, "Canvas1") && !shown(engine, group)) {
        tap_first(engine, hands, {"Modes"});
        return Step::on_the_way;
    }
    if (!picked_) {
        if (!shown(engine, group)) return Step::on_the_way;
        if (levels_since_ < 0.0) levels_since_ = now;
        if (GameObject* level = tappable(engine, level_button(m)))
            picked_ = hands.tap(*level);
        else if (now - levels_since_ > kLockedAfterSeconds)
            return Step::locked;
        return Step::on_the_way;
    }
    started_ = tap_first(engine, hands, {"StartGamePlay"});
    return Step::on_the_way;
}

}  // namespace rr::bot
