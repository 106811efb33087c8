#include "scenes/main_menu_scene.hpp"

#include "menus/loading_screens.hpp"
#include "menus/menu_manager.hpp"
#include "scenes/menu_widgets.hpp"

#include <array>

namespace rr::scenes {

using namespace widgets;
using menus::MENU_MANAGER;
using platform::GameObject;

void build_main_menu_scene(platform::Scene& scene, std::shared_ptr<menus::MenuServices> services) {
    auto& menu = scene.create("MENU_MANAGER").add_component<MENU_MANAGER>();
    menu.services = std::move(services);
    auto by_name = [&menu](const char* name) {
        return on(menu, [name](MENU_MANAGER& m) { m.OnButtunClick(name); });
    };

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    image(canvas, "Background").color = {0.10f, 0.16f, 0.28f, 1};
    text(canvas, "title", "Robot Rescue");

    button(canvas, "Play", "Play", by_name("Play"));
    menu.soundOn = button(canvas, "SOUNDON", "Sound: on", by_name("SOUNDON"));
    menu.soundOff = button(canvas, "SOUNDOFF", "Sound: off", by_name("SOUNDOFF"));
    constexpr std::array<std::pair<const char*, const char*>, 4> kLinks = {{
        {"PRIVACY", "Privacy policy"},
        {"RATE", "Rate us"},
        {"MORE", "More games"},
        {"EXIT", "Quit"},
    }};
    for (auto [name, label] : kLinks) button(canvas, name, label, by_name(name));

    // The way to the reward wheel: hidden until the wheel is in the game.
    button(canvas, "RewardWheel", "Reward wheel", nullptr, false);

    // Back to the splash, where the consent panels are.
    GameObject& intro = panel(canvas, "MiniGameIndex");
    auto& first = intro.add_component<menus::MiniGameIndex>();
    button(intro, "LoadScene", "Intro", on(first, [](menus::MiniGameIndex& m) { m.LoadScene(); }));

    GameObject& exit = panel(canvas, "exitPanal", false);
    image(exit, "Backdrop").color = {0, 0, 0, 0.8f};
    text(exit, "title", "Quit Robot Rescue?");
    button(exit, "YES", "Yes", by_name("YES"));
    button(exit, "NO", "No", by_name("NO"));
    menu.exitPanal = exit;
}

}  // namespace rr::scenes
