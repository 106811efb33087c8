#include "scenes/level_scene.hpp"

#include "menus/level_selection.hpp"
#include "menus/loading_screens.hpp"
#include "scenes/menu_widgets.hpp"

#include <fmt/format.h>

#include <array>
#include <vector>

namespace rr::scenes {

using namespace widgets;
using menus::LEVEL_SELECTION;
using platform::GameObject;
using Objects = std::vector<platform::Ref<GameObject>>;

namespace {

struct Mode {
    const char* title;
    const char* locked_message;  // nullptr: always open
};

constexpr std::array<Mode, 3> kModes = {{
    {"Rescue people", nullptr},
    {"Race on foot", "Win two levels of Rescue people to open the race."},
    {"Rescue animals", "Win five races to open the animal rescue."},
}};

// Ten level buttons, every one locked under its lock icon until the selection opens it.
void build_level_buttons(GameObject& group, LEVEL_SELECTION& l, const char* field,
                         const char* icons_field, Objects& buttons, Objects& icons) {
    for (int i = 0; i < LEVEL_SELECTION::kLevelsPerMode; ++i) {
        auto& b = button(group, element(field, i), fmt::format("Level {}", i + 1),
                         on(l, [i](LEVEL_SELECTION& s) { s.Selected_level(i); }));
        b.interactable = false;
        buttons.push_back(b.game_object());
        icons.push_back(image(b.game_object(), element(icons_field, i)).game_object());
    }
}

}  // namespace

void build_level_scene(platform::Scene& scene) {
    auto& l = scene.create("LEVEL_SELECTION").add_component<LEVEL_SELECTION>();

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    image(canvas, "Background").color = {0.08f, 0.20f, 0.12f, 1};

    // The level panel holds one group of ten levels per mode; a mode button shows its own.
    GameObject& levels_panel = panel(canvas, "Canvas1", false);
    text(levels_panel, "title", "Choose a level");
    std::array<GameObject*, 3> groups{};
    const std::array<std::pair<const char*, const char*>, 3> fields = {
        {{"levels", "images"}, {"levels2", "images2"}, {"levels3", "images3"}}};
    const std::array<std::pair<Objects*, Objects*>, 3> lists = {
        {{&l.levels, &l.images}, {&l.levels2, &l.images2}, {&l.levels3, &l.images3}}};
    for (std::size_t m = 0; m < groups.size(); ++m) {
        groups[m] = &panel(levels_panel, fmt::format("Mode{}", m + 1), m == 0);
        build_level_buttons(*groups[m], l, fields[m].first, fields[m].second, *lists[m].first,
                            *lists[m].second);
    }
    button(levels_panel, "StartGamePlay", "Start",
           on(l, [](LEVEL_SELECTION& s) { s.StartGamePlay(); }));
    button(levels_panel, "back_fn", "Back", on(l, [](LEVEL_SELECTION& s) { s.back_fn(); }));
    l.Canvas1 = levels_panel;

    GameObject& modes = panel(canvas, "Canvas2");
    text(modes, "title", "Choose a mode");
    std::vector<platform::Ref<GameObject>> group_refs(groups.begin(), groups.end());
    for (int m = 1; m <= 3; ++m) {
        button(modes, fmt::format("Mission({})", m), kModes[static_cast<std::size_t>(m - 1)].title,
               on(l, [m, group_refs](LEVEL_SELECTION& s) {
                   s.Mission(m);
                   for (int k = 1; k <= 3; ++k)
                       if (GameObject* g = group_refs[static_cast<std::size_t>(k - 1)].get())
                           g->set_active(k == m);
               }));
    }
    button(modes, "back_fn", "Back", on(l, [](LEVEL_SELECTION& s) { s.back_fn(); }));
    l.Canvas2 = modes;

    // From the level panel back to the modes.
    platform::Ref<GameObject> levels_ref(levels_panel), modes_panel(modes);
    button(levels_panel, "Modes", "Modes", [levels_ref, modes_panel] {
        if (GameObject* p = levels_ref.get()) p->set_active(false);
        if (GameObject* p = modes_panel.get()) p->set_active(true);
    });

    // The messages of the two locked modes, each closed by its own button.
    std::array<platform::Ref<GameObject>*, 2> messages = {&l.msg1, &l.msg2};
    for (int k = 0; k < 2; ++k) {
        GameObject& msg = panel(modes, fmt::format("msg{}", k + 1), false);
        text(msg, "text", kModes[static_cast<std::size_t>(k + 1)].locked_message);
        platform::Ref<GameObject> self(msg);
        button(msg, "Close", "OK", [self] {
            if (GameObject* o = self.get()) o->set_active(false);
        });
        *messages[static_cast<std::size_t>(k)] = msg;
    }

    // The quit panel, opened from the mode panel.
    GameObject& exit = panel(canvas, "exitPanal", false);
    text(exit, "title", "Quit Robot Rescue?");
    button(exit, "yes", "Yes", on(l, [](LEVEL_SELECTION& s) { s.yes(); }));
    button(exit, "no", "No", on(l, [](LEVEL_SELECTION& s) { s.no(); }));
    l.exitPanal = exit;
    platform::Ref<GameObject> exit_ref(exit);
    button(modes, "Quit", "Quit", [exit_ref] {
        if (GameObject* p = exit_ref.get()) p->set_active(true);
    });

    // The loading display: the bar climbs a step every half second to 11; the mission
    // comes at eight seconds.
    GameObject& wait = panel(canvas, "loading", false);
    image(wait, "Backdrop").color = {0, 0, 0, 1};
    text(wait, "title", "Get ready...");
    l.load = slider(wait, "load", 0.0f, 11.0f);
    GameObject& timed = panel(wait, "LoadingDelay");
    auto& delay = timed.add_component<menus::LoadingDelay>();
    delay.Bar = fill_bar(timed, "Bar");
    delay.TimeDelay = static_cast<float>(LEVEL_SELECTION::kStartSeconds);
    l.loading = wait;
}

}  // namespace rr::scenes
