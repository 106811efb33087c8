/*
 * Small scene helpers: one pays coins when enabled, one fills and opens a pop-up, and one moves
 * between scenes, starting an optional animation and logging the player's choice.
 */
#include "wheel/small_components.hpp"

#include "engine/engine.hpp"
#include "remote/custom_analytics.hpp"
#include "wheel/coins_manager.hpp"

namespace rr {

// Pays on every enable, not once per object, so switching the object off and on again pays again.
// `Coins_manager::instance` must already be set.
void GiveReward::on_enable() {
    Coins_manager::instance->OnWinCoins();
}

void PopUp::on_enable() {
    pop_up_panel->set_active(true);
    pop_up_text->text = text_to_show;
}

void Handling::awake() {
    auto index_of = [](const platform::MessageArg& arg) {
        // A missing or non-integer argument throws, so neither handler ever loads a scene from a
        // default index.
        if (auto* i = std::get_if<int>(&arg)) return *i;
        throw std::invalid_argument("a build index is needed");
    };
    on_message("swtich", [this, index_of](const platform::MessageArg& a) { swtich(index_of(a)); });
    on_message("swtichCancel",
               [this, index_of](const platform::MessageArg& a) { swtichCancel(index_of(a)); });
    on_message("on_go", [this] { on_go(); });
}

void Handling::start() {
    // Loading the wheel from inside the wheel would load it again before every first
    // frame, for ever: there it only starts the animation.
    if (game_object().scene().build_index() == kWheelBuildIndex) {
        if (anim) anim->set_enabled(true);
        return;
    }
    // In any other scene, starting this component is enough to load the wheel.
    swtich(kWheelBuildIndex);
}

void Handling::swtich(std::int32_t index) {
    engine().load_scene(index);
    if (anim) anim->set_enabled(true);
}

void Handling::swtichCancel(std::int32_t index) {
    swtich(index);
    CustomAnalytics::logLevelStarted("Spin", "Cancel");
}

void Handling::on_go() {
    panel->set_active(false);
    CustomAnalytics::logLevelStarted("Spin", "GO");
}

}  // namespace rr
