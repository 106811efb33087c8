/*
 * Opens level buttons by stored progress, records the player's mode and level, and starts the
 * mission from them. Choices travel through the settings store: Mission() and Selected_level()
 * write them, Levels() and StartGamePlay() read them back. A mode's progress opens its own levels,
 * and that of modes 1 and 2 also opens the mode after. StartGamePlay() checks the stored pair,
 * then a timer loads the scene while goPlus() moves the bar independently of it.
 */
#include "menus/level_selection.hpp"

#include "menus/scene_fields.hpp"
#include "remote/custom_analytics.hpp"
#include "state/progress_keys.hpp"

#include <string>

namespace rr::menus {

namespace {

constexpr const char* kMe = "LEVEL_SELECTION";
// The bar of the loading display climbs one step every half second up to here.
constexpr float kBarClimbsWhileAtMost = 10.0f;

platform::SettingsStore& store() {
    return platform::prefs();
}

}  // namespace

LEVEL_SELECTION::LEVEL_SELECTION() {
    expose_number(*this, "Mission", [this](int index) { Mission(index); });
    expose_number(*this, "Selected_level", [this](int i) { Selected_level(i); });
    on_message("StartGamePlay", [this] { StartGamePlay(); });
    on_message("back_fn", [this] { back_fn(); });
    on_message("yes", [this] { yes(); });
    on_message("no", [this] { no(); });
    on_message("Levels", [this] { Levels(); });
    on_message("go", [this] { go(); });
}

void LEVEL_SELECTION::start() {
    engine().app().set_never_sleep(true);
    // The first refresh comes half a second after the start, not at once. Repeating it lets the
    // buttons follow a changed mode or progress.
    invoke_repeating("Levels", kRefreshSeconds, kRefreshSeconds, [this] { Levels(); });
}

// Only opens: nothing here locks a button again, so the scene must start them locked. Progress 2
// opens indexes 0, 1 and 2; progress 0 still opens the first level.
void LEVEL_SELECTION::Levels() {
    struct ModeLocks {
        const char* field;
        const std::vector<ObjectRef>* buttons;
        const char* icons_field;
        const std::vector<ObjectRef>* icons;
    };
    const int mode = store().get_int(prefkeys::kMode, 0);
    const char* key = prefkeys::unlocked_levels_key(mode);
    if (!key) return;
    const ModeLocks locks[] = {{"levels", &levels, "images", &images},
                               {"levels2", &levels2, "images2", &images2},
                               {"levels3", &levels3, "images3", &images3}};
    // Modes count from 1 and rows from 0, so mode 2 takes locks[1]. A further mode that is given a
    // key needs its own row as well.
    const ModeLocks& m = locks[mode - 1];
    // Level i opens while i is within the stored progress; a progress above the last
    // level opens every level and nothing more.
    for (int i = 0; i < kLevelsPerMode && i <= store().get_int(key, 0); ++i) {
        if (auto* o = entry(*m.buttons, i, kMe, m.field))
            if (auto* b = o->get_component<platform::Button>()) b->interactable = true;
        hide(entry(*m.icons, i, kMe, m.icons_field));
    }
}

// Mode 1 is open whatever the progress; an index outside 1 to 3, such as the unset mode 0, is
// closed.
bool LEVEL_SELECTION::mode_open(int index) {
    bool open = index == 2 && store().get_int(prefkeys::kLevels, 0) >= kMode2Needs;
    if (!open)
        open = (index == 3 && store().get_int(prefkeys::kLevels2, 0) >= kMode3Needs) || index == 1;
    return open;
}

// Uses the same bound as Levels(), plus the mode's own lock, which matters because Mission()
// stores locked modes too.
bool LEVEL_SELECTION::chosen_level_open() {
    const int mode = store().get_int(prefkeys::kMode, 0);
    const char* key = prefkeys::unlocked_levels_key(mode);
    if (!key || !mode_open(mode)) return false;
    const int level = store().get_int(prefkeys::kClevels, 0);
    return level >= 0 && level < kLevelsPerMode && level <= store().get_int(key, 0);
}

void LEVEL_SELECTION::Mission(int index) {
    if (mode_open(index)) {
        show(ref(Canvas1, kMe, "Canvas1"));
        hide(ref(Canvas2, kMe, "Canvas2"));
    } else if (index == 3) {
        show(ref(msg2, kMe, "msg2"));
    } else if (index == 2) {
        show(ref(msg1, kMe, "msg1"));
    }
    Levels();
    // Stored also for a locked mode; the refresh applies its locks within half a second.
    store().set_int(prefkeys::kMode, index);
}

void LEVEL_SELECTION::Selected_level(int i) {
    store().set_int(prefkeys::kClevels, i);
    CustomAnalytics::logLevelStarted(std::string("Level_no"),
                                     std::to_string(store().get_int(prefkeys::kClevels, 0)));
}

void LEVEL_SELECTION::StartGamePlay() {
    // "Clevels" may still hold a level of another mode, chosen on an earlier visit.
    if (!chosen_level_open()) {
        engine().log().infof("{}: level {} of mode {} is not open; nothing starts", kMe,
                             store().get_int(prefkeys::kClevels, 0) + 1,
                             store().get_int(prefkeys::kMode, 0));
        return;
    }
    show(ref(loading, kMe, "loading"));
    invoke("go", kStartSeconds, [this] { go(); });
    start_sequence("goPlus", goPlus());
}

platform::Sequence LEVEL_SELECTION::goPlus() {
    for (;;) {
        co_await platform::wait_seconds(kRefreshSeconds);
        platform::Slider* bar = ref(load, kMe, "load");
        // Tested before the step: on a slider that reaches 11, a bar starting at 0 still goes from
        // 10 to 11 after about 5.5 seconds, then stops on the next wake-up.
        if (!bar || bar->value() > kBarClimbsWhileAtMost) co_return;
        bar->set_value(bar->value() + 1.0f);
    }
}

void LEVEL_SELECTION::go() {
    engine().load_scene("GamePlay");
}

void LEVEL_SELECTION::back_fn() {
    CustomAnalytics::logLevelStarted(std::string("Back"), std::string("PlayerSelection"));
    engine().load_scene("GunSelection");
}

void LEVEL_SELECTION::yes() {
    engine().app().quit();
}

void LEVEL_SELECTION::no() {
    hide(ref(exitPanal, kMe, "exitPanal"));
}

}  // namespace rr::menus
