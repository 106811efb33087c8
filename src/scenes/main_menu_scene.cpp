#include "scenes/main_menu_scene.hpp"

#include "ads/placements.hpp"
#include "kit/sound_cues.hpp"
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
constexpr glm::vec2 kRowButton{230, 80};
Box in_row(int slot) {
    return {anchor::bottom, {-480.0f + 240.0f * static_cast<float>(slot), 80}, kRowButton};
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
    platform::add_sound(scene.create("menuMusic"), "menu-music", true, true);
    title_text(canvas, "title", "Robot Rescue", {anchor::top, {0, -170}, {800, 100}},
               theme::kOnDark, 72);

    icon_button(canvas, "Play", platform::icon::kPlay, "Play", by_name("Play"),
                {anchor::centre, {0, 40}, {360, 110}}, true, style::kGoButton);
    // The two sound buttons share their place: one of them shows at a time.
    menu.soundOn = icon_button(canvas, "SOUNDON", platform::icon::kVolumeUp, "Sound on",
                               by_name("SOUNDON"), in_row(0), true, style::kOtherButton);
    menu.soundOff = icon_button(canvas, "SOUNDOFF", platform::icon::kVolumeOff, "Sound off",
                                by_name("SOUNDOFF"), in_row(0), true, style::kOtherButton);
    struct Link {
        const char* name;
        char32_t icon;
        const char* label;
    };
    constexpr std::array<Link, 4> kLinks = {{
        {"PRIVACY", platform::icon::kPrivacy, "Privacy"},
        {"RATE", platform::icon::kStar, "Rate us"},
        {"MORE", platform::icon::kApps, "More games"},
        {"EXIT", platform::icon::kExit, "Quit"},
    }};
    std::array<platform::Button*, kLinks.size()> links{};
    for (int i = 0; i < static_cast<int>(kLinks.size()); ++i) {
        const Link& l = kLinks[static_cast<std::size_t>(i)];
        links[static_cast<std::size_t>(i)] =
            &icon_button(canvas, l.name, l.icon, l.label, by_name(l.name), in_row(i + 1), true,
                         style::kOtherButton);
    }

    // The way to the reward wheel: the button wakes the wheel's scene switcher, which opens
    // the wheel (build index 2) before its first frame.
    GameObject& to_wheel = group(canvas, "Handling", false);
    to_wheel.add_component<Handling>();
    icon_button(
        canvas, "RewardWheel", platform::icon::kCasino, "Reward wheel",
        [w = platform::Ref<GameObject>(to_wheel)] { w->set_active(true); },
        {anchor::centre, {0, -100}, {360, 90}}, true, style::kMenuButton);

    // Back to the splash, where the consent panels are.
    GameObject& intro = group(canvas, "MiniGameIndex");
    auto& first = intro.add_component<menus::MiniGameIndex>();
    icon_button(intro, "LoadScene", platform::icon::kInfo, "Intro",
                on(first, [](menus::MiniGameIndex& m) { m.LoadScene(); }),
                {anchor::bottom_right, {-130, 200}, {200, 80}}, true, style::kOtherButton);

    // The shipped privacy text, over the menu while the privacy link opens; no banner and
    // no ad icon meanwhile.
    GameObject& privacy = cover(canvas, "PrivacyPolicy", style::kPrivacyBackground, false);
    privacy.add_component<PrivacyPolicyAd>();
    auto& privacy_text = privacy.add_component<Privacy_PolicyUIText>();
    backing(privacy, "card", {anchor::centre, {0, 50}, {1160, 580}}, theme::kSurface);
    auto& policy = plain_text(privacy, "privacyUI[0]", "Privacy Policy",
                              {anchor::centre, {0, 50}, {1100, 540}});
    privacy_text.privacyUI.push_back(policy);
    // Far too long for the card at a readable size: it scrolls.
    scroll_text(privacy, "privacyScroll", policy, {anchor::centre, {0, 50}, {1120, 548}},
                theme::kBodySize, theme::kOnSurface, theme::kPrimary);
    icon_button(privacy, "Close", platform::icon::kClose, "Close", set_shown(privacy, false),
                {anchor::bottom, {0, 60}, {200, 80}}, true, style::kOtherButton);
    links[0]->add_listener(set_shown(privacy, true));

    GameObject& exit = cover(canvas, "exitPanal", style::kMenuDim, false);
    backing(exit, "card", {anchor::centre, {0, 40}, {700, 320}}, theme::kSurface);
    title_text(exit, "title", "Quit Robot Rescue?", {anchor::centre, {0, 100}, {640, 90}},
               theme::kOnSurface);
    icon_button(exit, "YES", platform::icon::kCheck, "Yes", by_name("YES"),
                {anchor::centre, {-140, -40}, {240, 90}}, true, style::kStopButton);
    icon_button(exit, "NO", platform::icon::kClose, "No", by_name("NO"),
                {anchor::centre, {140, -40}, {240, 90}}, true, style::kOtherButton);
    menu.exitPanal = exit;
}

}  // namespace rr::scenes
