#include "mission/game_manager.hpp"

#include "mission/my_game_manager.hpp"
#include "mission/scene_refs.hpp"
#include "mission/timer.hpp"
#include "engine/physics/physics.hpp"
#include "remote/custom_analytics.hpp"
#include "state/progress_keys.hpp"
#include "state/run_state.hpp"
#include "state/vehicle_keys.hpp"

#include <array>
#include <string>
#include <string_view>

namespace rr {

namespace {
constexpr const char* kMe = "GAME_MANAGER";

using mission::entry;
using mission::hide;
using mission::ref;
using mission::show;

platform::SettingsStore& store() {
    return platform::prefs();
}

// An analytics report of the mission: `name` with the stored level.
void report(const char* name) {
    CustomAnalytics::logLevelStarted(std::string(name),
                                     std::to_string(store().get_int(prefkeys::kClevels, 0)));
}

void hide_robot_controls() {
    if (auto* setup = ref(MyGameManager::ins, kMe, "MyGameManager::ins"))
        hide(entry(setup->robot, 2, kMe, "robot"));
}

// ---------------------------------------------------------------- panel buttons

// Stops only the countdown: game time runs on at a time scale of 1.
void pause(GAME_MANAGER& g) {
    TIMER::ispause = false;
    report("GamePlay_Pause_Level");
    g.engine().set_time_scale(1);
    show(ref(g.pausePanal, kMe, "pausePanal"));
}
void resume(GAME_MANAGER& g) {
    TIMER::ispause = true;
    g.engine().set_time_scale(1);
    hide(ref(g.pausePanal, kMe, "pausePanal"));
}
void home(GAME_MANAGER&) {
    report("GamePlay_Home_Level");
}
void restart_fail(GAME_MANAGER& g) {
    g.engine().set_time_scale(1);
    report("GamePlay_Restart_Fail_Level");
    hide(ref(g.GameFail, kMe, "GameFail"));
}
// The mission plays again from the stored level: a win moved it on, so it goes back to the
// level just won.
void restart_win(GAME_MANAGER& g) {
    TIMER::ispause = true;
    report("GamePlay_Restart_Win_Level");
    g.engine().set_time_scale(1);
    store().set_int(prefkeys::kClevels, store().get_int(prefkeys::kClevels, 0) - 1);
}
// After the tenth level the stored level is back at 0; the tenth is the one just won.
void restart_complete(GAME_MANAGER& g) {
    TIMER::ispause = true;
    report("GamePlay_Restart_Win_Level");
    g.engine().set_time_scale(1);
    store().set_int(prefkeys::kClevels, 9);
}
void next(GAME_MANAGER& g) {
    TIMER::ispause = true;
    report("GamePlay_Next_Level");
    g.engine().set_time_scale(1);
}
void show_exit(GAME_MANAGER& g) {
    show(ref(g.ExitPanal, kMe, "ExitPanal"));
    hide(ref(g.GameWin, kMe, "GameWin"));
}
void hide_exit(GAME_MANAGER& g) {
    show(ref(g.GameWin, kMe, "GameWin"));
    hide(ref(g.ExitPanal, kMe, "ExitPanal"));
    hide_robot_controls();
}
void quit(GAME_MANAGER& g) {
    g.engine().app().quit();
}

struct PanelButton {
    std::string_view name;
    void (*act)(GAME_MANAGER&);
    const char* scene;  // loaded once the button has acted; nullptr: the mission goes on
};

// The restarts load the mission again, which starts from the stored level as the button
// left it; "HOME" leaves the mission for the main menu.
constexpr std::array<PanelButton, 10> kButtons = {{
    {"PAUSE", pause, nullptr},
    {"RESUME", resume, nullptr},
    {"HOME", home, "MainMenu"},
    {"RESTARTFAIL", restart_fail, "GamePlay"},
    {"RESTARTWIN", restart_win, "GamePlay"},
    {"RESTARTCOMPLETE", restart_complete, "GamePlay"},
    {"NEXT", next, "LEVEL"},
    {"EXIT", show_exit, nullptr},
    {"NO", hide_exit, nullptr},
    {"YES", quit, nullptr},
}};

}  // namespace

GAME_MANAGER::GAME_MANAGER() {
    on_message("GameComplete", [this] { GameComplete(); });
    on_message("ButtonOn", [this] { ButtonOn(); });
    on_message("collectUnused", [this] { collectUnused(); });
    on_message("OnButtunClick", [this](const platform::MessageArg& arg) {
        if (auto* name = std::get_if<std::string>(&arg))
            OnButtunClick(*name);
        else
            engine().log().errorf("{}: OnButtunClick needs a button name", kMe);
    });
}

void GAME_MANAGER::awake() {
    instance = this;
    invoke_repeating("collectUnused", 5.0, 15.0, [this] { collectUnused(); });
}

void GAME_MANAGER::start() {
    // The robot's look: the stored "Bike" picks its head and body textures.
    const int bike = store().get_int(prefkeys::kBike, 0);
    if (bike < 0 || bike > 4) return;
    MyGameManager* setup = ref(MyGameManager::ins, kMe, "MyGameManager::ins");
    if (!setup) return;
    auto pick = [&](const auto& textures, const char* field) {
        if (static_cast<std::size_t>(bike) < textures.size() && textures[bike])
            return textures[bike];
        engine().log().errorf("{}: {} has no entry {}", kMe, field, bike);
        return std::shared_ptr<platform::Texture>();
    };
    if (setup->headMaterial) {
        if (auto t = pick(setup->headTexture, "headTexture")) setup->headMaterial->main_texture = t;
    }
    if (setup->bodyMaterial) {
        if (auto t = pick(setup->bodyTexture, "bodyTexture")) setup->bodyMaterial->main_texture = t;
    }
}

void GAME_MANAGER::update() {
    if (!isGameFail) return;
    show(ref(GameFail, kMe, "GameFail"));
    hide_robot_controls();
    report("GamePlay_Fail_Level");
    GameConstant::showCPTrigger = true;
    isGameFail = false;
    outcome_ = Outcome::failed;
}

void GAME_MANAGER::GameComplete() {
    GameConstant::showCPTrigger = true;
    if (!isGameOver) return;
    // A decided mission stays decided; a failure raised but not yet shown counts as much
    // as one on screen.
    if (outcome_ != Outcome::open || isGameFail) {
        isGameOver = false;
        engine().log().infof("{}: the mission has already {}; the completion records nothing", kMe,
                             outcome_ == Outcome::won ? "been won" : "failed");
        return;
    }
    const char* key = prefkeys::unlocked_levels_key(store().get_int(prefkeys::kMode, 0));
    if (!key) return;
    report("GamePlay_Success_Level");
    outcome_ = Outcome::won;
    end_countdown();

    const int c = store().get_int(prefkeys::kClevels, 0);
    const int t = store().get_int(key, 0);
    if (c < t) {
        if (c >= 10) {
            store().set_int(prefkeys::kClevels, 0);
            isGameOver = false;
            show(ref(GameFinish, kMe, "GameFinish"));
        } else {
            store().set_int(prefkeys::kClevels, c + 1);
            isGameOver = false;
            show(ref(GameWin, kMe, "GameWin"));
            hide_robot_controls();
        }
    } else if (c == t) {
        store().set_int(key, t + 1);
        store().set_int(prefkeys::kClevels, c + 1);
        isGameOver = false;
        if (c + 1 >= 10) {
            store().set_int(prefkeys::kClevels, 0);
            store().set_int(key, 9);
            show(ref(GameFinish, kMe, "GameFinish"));
        } else {
            show(ref(GameWin, kMe, "GameWin"));
            hide_robot_controls();
        }
    } else {
        // c > t: a level above the highest unlocked one (chosen by hand) unlocks nothing,
        // but the mission still ends on its panel.
        isGameOver = false;
        if (c + 1 >= 10) {
            store().set_int(prefkeys::kClevels, 0);
            show(ref(GameFinish, kMe, "GameFinish"));
        } else {
            store().set_int(prefkeys::kClevels, c + 1);
            show(ref(GameWin, kMe, "GameWin"));
            hide_robot_controls();
        }
    }
}

void GAME_MANAGER::end_countdown() {
    TIMER::ispause = false;
    // The buttons of the win panels set the countdown's flag again; a won mission's
    // countdown must not run on under them.
    if (auto* timer = engine().find_object_of_type<TIMER>())
        timer->StopForGood();
    else
        engine().log().errorf("{}: there is no TIMER to stop", kMe);
}

void GAME_MANAGER::OnButtunClick(const std::string& ButtonName) {
    for (const PanelButton& b : kButtons) {
        if (b.name != ButtonName) continue;
        b.act(*this);
        if (b.scene) engine().load_scene(b.scene);
        return;
    }
}

void GAME_MANAGER::CarResetButton(platform::Button& btn) {
    resetBtn = &btn;
    MyGameManager* setup = ref(MyGameManager::ins, kMe, "MyGameManager::ins");
    platform::GameObject* car = setup ? entry(setup->carObjects, 0, kMe, "carObjects") : nullptr;
    platform::GameObject* spot =
        setup ? ref(setup->reSpanPosition, kMe, "reSpanPosition") : nullptr;
    if (car && spot) {
        car->transform().set_position(spot->transform().position());
        // A car parked in a zone stands frozen until its hand-over ends the fade; moved out
        // of the zone it would never be released, so the reset lets it drive again.
        if (auto* body = car->get_component<platform::RigidBody>()) body->is_kinematic = false;
    }
    btn.interactable = false;
    invoke("ButtonOn", 10.0);
}

void GAME_MANAGER::ButtonOn() {
    if (auto* b = resetBtn.get()) b->interactable = true;
}

void GAME_MANAGER::collectUnused() {
    platform::Application& app = engine().app();
    app.unload_unused_assets();
    app.collect_garbage();
}

}  // namespace rr
