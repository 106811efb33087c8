/*
 * Lets the player browse vehicle models, buy them with coins and take one into the next scene.
 * Button presses arrive as the named messages registered in the constructor. The shared position
 * is `counter`, which indexes the parallel lists of models, specs and prices and is moved by
 * step_to. Ownership and coins live in the settings store, so show_ownership reads the store again
 * after a step or a purchase.
 */
#include "menus/truck_selection_script.hpp"

#include "menus/scene_fields.hpp"
#include "state/balance_keys.hpp"
#include "state/sound_keys.hpp"
#include "state/vehicle_keys.hpp"

#include <fmt/format.h>

namespace rr::menus {

namespace {

constexpr const char* kMe = "TruckSelectionScript";

platform::SettingsStore& store() {
    return platform::prefs();
}

}  // namespace

TruckSelectionScript::TruckSelectionScript() {
    on_message("RightClickMethod", [this] { RightClickMethod(); });
    on_message("LeftClickMethod", [this] { LeftClickMethod(); });
    on_message("UnlockGun", [this] { UnlockGun(); });
    on_message("SelectButton", [this] { SelectButton(); });
    on_message("BackBtn", [this] { BackBtn(); });
    on_message("offPanel", [this] { offPanel(); });
    expose_text(*this, "Ok", [this](const std::string& name) {
        if (platform::GameObject* d = engine().find(name))
            Ok(*d);
        else
            engine().log().errorf("{}: nothing shown is named \"{}\"", kMe, name);
    });
    expose_text(*this, "LoadScene", [this](const std::string& scene) { LoadScene(scene); });
}

void TruckSelectionScript::start() {
    engine().set_time_scale(1);
    if (auto* m = ref(Music, kMe, "Music")) m->volume = store().get_float(prefkeys::kSounds, 0.0f);
    engine().app().set_never_sleep(true);
    // The first model is stored as owned at each start, so it never has to be bought.
    if (auto* first = entry(Trucks, 0, kMe, "Trucks")) store().set_int(first->name(), 1);
}

void TruckSelectionScript::update() {
    // Reading the balance every frame lets a purchase show up without UnlockGun touching this
    // text.
    if (auto* t = CoinText.get()) t->text = std::to_string(store().get_int(prefkeys::kCoins, 0));
}

void TruckSelectionScript::RightClickMethod() {
    // With no models last_index() is -1, so a counter of 0 is refused here too.
    if (counter >= last_index()) {
        engine().log().errorf("{}: there is no model after {}", kMe, counter);
        return;
    }
    step_to(counter + 1);
    show(ref(LeftButton, kMe, "LeftButton"));
    // With three models, the step from 1 to 2 reaches the last one and takes the right button
    // away; LeftClickMethod brings it back.
    if (counter == last_index()) hide(ref(RightButton, kMe, "RightButton"));
}

void TruckSelectionScript::LeftClickMethod() {
    if (counter <= 0) {
        engine().log().errorf("{}: there is no model before {}", kMe, counter);
        return;
    }
    step_to(counter - 1);
    show(ref(RightButton, kMe, "RightButton"));
    if (counter == 0) hide(ref(LeftButton, kMe, "LeftButton"));
}

// The old model and specs are hidden while `counter` still points at them; moving it first would
// leave them on screen beside the new ones.
void TruckSelectionScript::step_to(int next) {
    hide(entry(Trucks, counter, kMe, "Trucks"));
    hide(entry(specs, counter, kMe, "specs"));
    counter = next;
    show(entry(Trucks, counter, kMe, "Trucks"));
    show(entry(specs, counter, kMe, "specs"));
    if (auto* t = ref(LockInfo, kMe, "LockInfo"))
        if (const int* price = value_at(UnlockPrice, counter, kMe, "UnlockPrice"))
            t->text = fmt::format("{} $", *price);
    show_ownership();
}

// A missing model counts as not owned, which offers the buy button and keeps the next button
// hidden.
void TruckSelectionScript::show_ownership() {
    platform::GameObject* model = entry(Trucks, counter, kMe, "Trucks");
    const bool owned = model && store().get_int(model->name(), 0) == 1;
    show(ref(LockImg, kMe, "LockImg"), !owned);
    show(ref(priceTag, kMe, "priceTag"), !owned);
    show(ref(BuyBtn, kMe, "BuyBtn"), !owned);
    show(ref(NextBtn, kMe, "NextBtn"), owned);
}

void TruckSelectionScript::UnlockGun() {
    platform::GameObject* model = entry(Trucks, counter, kMe, "Trucks");
    const int* price = value_at(UnlockPrice, counter, kMe, "UnlockPrice");
    // Both are needed before coins are touched, so a gap in the scene data cannot charge the
    // player.
    if (!model || !price) return;
    const int balance = store().get_int(prefkeys::kCoins, 0);
    // A balance equal to the price is enough: 500 coins against a price of 500 buys the model and
    // leaves 0.
    if (balance < *price) {
        show(ref(InsufficientCashDialogue, kMe, "InsufficientCashDialogue"));
        invoke("offPanel", kDialogueSeconds);
        return;
    }
    store().set_int(prefkeys::kCoins, balance - *price);
    store().set_int(model->name(), 1);
    show_ownership();
}

void TruckSelectionScript::offPanel() {
    if (auto* d = InsufficientCashDialogue.get(); d && d->active_self()) d->set_active(false);
}

void TruckSelectionScript::Ok(platform::GameObject& D) {
    D.set_active(false);
}

void TruckSelectionScript::leave_for(int build_index) {
    // Hiding the common parent takes all the models off screen at once, whichever is being shown.
    if (auto* first = entry(Trucks, 0, kMe, "Trucks")) hide(first->parent());
    show(ref(loading, kMe, "loading"));
    engine().load_scene(build_index);
}

void TruckSelectionScript::SelectButton() {
    // Stored before leaving, because GAME_MANAGER::start reads this value to pick the robot's
    // textures.
    store().set_int(prefkeys::kBike, counter);
    leave_for(game_object().scene().build_index() + 1);
}

void TruckSelectionScript::BackBtn() {
    leave_for(game_object().scene().build_index() - 1);
}

void TruckSelectionScript::LoadScene(const std::string& scene) {
    start_sequence("LoadScene", LoadLater(scene));
}

// The scene name is taken by value: the sequence outlives the call that started it, and a
// reference could dangle after the first wait.
platform::Sequence TruckSelectionScript::LoadLater(std::string scene) {
    co_await platform::wait_seconds(1.0);
    async = engine().load_scene_async(scene);
    engine().set_time_scale(1);
    if (!async) co_return;  // not in the build list: logged by the engine
    co_await platform::wait_for(async);
}

}  // namespace rr::menus
