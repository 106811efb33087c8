#include "scenes/main_menu_scene.hpp"

#include "ads/placements.hpp"
#include "menus/loading_screens.hpp"
#include "menus/menu_manager.hpp"
#include "menus/privacy_policy_ui_text.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/widgets.hpp"
#include "wheel/small_components.hpp"

#include <array>

namespace rr::scenes {

using namespace widgets;
using menus::MENU_MANAGER;
using platform::GameObject;

namespace {
// The row of small buttons along the foot of the menu.
constexpr glm::vec2 kRowButton{200, 80};
Box in_row(int slot) {
    return {anchor::bottom, {-450.0f + 225.0f * static_cast<float>(slot), 80}, kRowButton};
}
}  // namespace

void build_main_menu_scene(platform::Scene& scene) {
    place_ad_facade(scene);
    auto& menu = scene.create("MENU_MANAGER").add_component<MENU_MANAGER>();
    auto by_name = [&menu](const char* name) {
        return on(menu, [name](MENU_MANAGER& m) { m.OnButtunClick(name); });
    };

    // The banner from here on (the black cover lifted), and an interstitial on every return
    // to the menu after the first in a run.
    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    canvas.add_component<AdBanner>();
    canvas.add_component<BackToMainMenuAd>();
    cover(canvas, "Background", style::kMainMenuBackground);
    plain_text(canvas, "title", "Robot Rescue", {anchor::top, {0, -170}, {800, 100}});

    text_button(canvas, "Play", "Play", by_name("Play"), {anchor::centre, {0, 40}, {360, 110}});
    // The two sound buttons share their place: one of them shows at a time.
    menu.soundOn = text_button(canvas, "SOUNDON", "Sound: on", by_name("SOUNDON"), in_row(0));
    menu.soundOff = text_button(canvas, "SOUNDOFF", "Sound: off", by_name("SOUNDOFF"), in_row(0));
    constexpr std::array<std::pair<const char*, const char*>, 4> kLinks = {{
        {"PRIVACY", "Privacy policy"},
        {"RATE", "Rate us"},
        {"MORE", "More games"},
        {"EXIT", "Quit"},
    }};
    std::array<platform::Button*, kLinks.size()> links{};
    for (int i = 0; i < static_cast<int>(kLinks.size()); ++i) {
        auto [name, label] = kLinks[static_cast<std::size_t>(i)];
        links[static_cast<std::size_t>(i)] =
            &text_button(canvas, name, label, by_name(name), in_row(i + 1));
    }

    // The way to the reward wheel: the button wakes the wheel's scene switcher, which opens
    // the wheel (build index 2) before its first frame.
    GameObject& to_wheel = group(canvas, "Handling", false);
    to_wheel.add_component<Handling>();
    text_button(canvas, "RewardWheel", "Reward wheel",
                [w = platform::Ref<GameObject>(to_wheel)] { w->set_active(true); },
                {anchor::centre, {0, -100}, {360, 90}});

    // Back to the splash, where the consent panels are.
    GameObject& intro = group(canvas, "MiniGameIndex");
    auto& first = intro.add_component<menus::MiniGameIndex>();
    text_button(intro, "LoadScene", "Intro",
                on(first, [](menus::MiniGameIndex& m) { m.LoadScene(); }),
                {anchor::bottom_right, {-130, 200}, {200, 80}});

    // The shipped privacy text, over the menu while the privacy link opens; no banner and
    // no ad icon meanwhile.
    GameObject& privacy = cover(canvas, "PrivacyPolicy", style::kPrivacyBackground, false);
    privacy.add_component<PrivacyPolicyAd>();
    auto& privacy_text = privacy.add_component<Privacy_PolicyUIText>();
    privacy_text.privacyUI.push_back(plain_text(privacy, "privacyUI[0]", "Privacy Policy",
                                                {anchor::centre, {0, 40}, {1100, 520}}));
    text_button(privacy, "Close", "Close", set_shown(privacy, false),
                {anchor::bottom, {0, 60}, {200, 80}});
    links[0]->add_listener(set_shown(privacy, true));

    GameObject& exit = cover(canvas, "exitPanal", style::kMenuDim, false);
    plain_text(exit, "title", "Quit Robot Rescue?", {anchor::centre, {0, 100}, {700, 90}});
    text_button(exit, "YES", "Yes", by_name("YES"), {anchor::centre, {-140, -40}, {240, 90}});
    text_button(exit, "NO", "No", by_name("NO"), {anchor::centre, {140, -40}, {240, 90}});
    menu.exitPanal = exit;
}

}  // namespace rr::scenes
