#include "menus/menu_manager.hpp"

#include "ads/plexmor_ads.hpp"
#include "menus/scene_fields.hpp"
#include "services/cloud/cloud_services.hpp"
#include "remote/custom_analytics.hpp"
#include "remote/remote_parameters.hpp"
#include "state/game_constants.hpp"
#include "state/sound_keys.hpp"

#include <array>
#include <string_view>

namespace rr::menus {

namespace {

constexpr const char* kMe = "MENU_MANAGER";
// The screen name the menu's analytics events carry.
constexpr char kScreen[] = "MainMenu";

enum class Report { None, Before, After };

struct MenuButton {
    std::string_view name;
    void (*act)(MENU_MANAGER&);
    const char* event;  // with kScreen; nullptr for none
    Report when;
};

// The remote switch as the service has it (its registered default, false, until a fetch
// brings another); a value that is no switch counts as off.
bool play_interstitial() {
    const platform::RemoteConfigValue value =
        platform::cloud_services(platform::engine())
            .remote_config->value(remote_parameters::kPlayInterstitial);
    if (auto on = value.as_bool()) return *on;
    platform::game_log().errorf("{}: the remote value {} = \"{}\" is no switch; taken as off", kMe,
                                remote_parameters::kPlayInterstitial, value.as_string());
    return false;
}

void play(MENU_MANAGER&) {
    // The switch is logged and nothing more: no advertisement stands between the menu
    // and the vehicle selection.
    if (play_interstitial()) {
        platform::game_log().info("9999999999999");
        platform::game_log().info("8888888888888");
    }
    platform::engine().load_scene("GunSelection");
}

void show_exit(MENU_MANAGER& m) {
    show(ref(m.exitPanal, kMe, "exitPanal"));
}
void hide_exit(MENU_MANAGER& m) {
    hide(ref(m.exitPanal, kMe, "exitPanal"));
}
void quit(MENU_MANAGER&) {
    platform::engine().app().quit();
}
void privacy(MENU_MANAGER&) {
    platform::engine().app().open_url(GameConstatnts::PrivacyPolicyURL());
}
// The store links go through the scene's ad facade; without one the button does nothing
// more than its analytics.
void rate(MENU_MANAGER&) {
    if (auto facade = PlexmorAds::Instance()) facade->RateUs();
}
void more(MENU_MANAGER&) {
    if (auto facade = PlexmorAds::Instance()) facade->MoreApps();
}
// Shows the button of the sound state and applies it to the whole game's audio.
void apply_sound(MENU_MANAGER& m, bool on) {
    if (auto* b = ref(m.soundOff, kMe, "soundOff")) b->game_object().set_active(!on);
    if (auto* b = ref(m.soundOn, kMe, "soundOn")) b->game_object().set_active(on);
    platform::engine().master_volume = on ? 1.0f : 0.0f;
}
void sound_off(MENU_MANAGER& m) {
    apply_sound(m, false);
    platform::prefs().set_int(prefkeys::kSound, 1);
}
void sound_on(MENU_MANAGER& m) {
    apply_sound(m, true);
    platform::prefs().set_int(prefkeys::kSound, 0);
}

// "SOUNDON" is the button shown while the sound is on: it turns the sound off.
constexpr std::array<MenuButton, 9> kButtons = {{
    {"Play", play, nullptr, Report::None},
    {"SOUNDON", sound_off, nullptr, Report::None},
    {"SOUNDOFF", sound_on, nullptr, Report::None},
    {"EXIT", show_exit, "Exit ", Report::After},
    {"YES", quit, "Exit_Yes", Report::After},
    {"NO", hide_exit, "Exit_No", Report::After},
    {"PRIVACY", privacy, "Privacy ", Report::Before},
    {"RATE", rate, "Rate ", Report::Before},
    {"MORE", more, "More ", Report::Before},
}};

void report(const MenuButton& b) {
    CustomAnalytics::logLevelStarted(std::string(b.event), std::string(kScreen));
}

}  // namespace

MENU_MANAGER::MENU_MANAGER() {
    expose_text(*this, "OnButtunClick", [this](const std::string& name) { OnButtunClick(name); });
}

void MENU_MANAGER::start() {
    engine().app().set_never_sleep(true);
    const bool sound = engine().prefs().get_int(prefkeys::kSound, 0) == 0;
    apply_sound(*this, sound);
}

void MENU_MANAGER::OnButtunClick(const std::string& ButtonName) {
    for (const MenuButton& b : kButtons) {
        if (b.name != ButtonName) continue;
        if (b.when == Report::Before) report(b);
        b.act(*this);
        if (b.when == Report::After) report(b);
        return;
    }
}

}  // namespace rr::menus
