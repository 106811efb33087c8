/*
 * Lets the player browse models, buy them with stored coins and go on to a mission with the chosen
 * one. The arrows and direct selection move activeObjectIdx and vehicleindex together, and the
 * shown model, specifications, price and name follow that index. Ownership and coins live in the
 * preferences; isLocked is a copy renewed by lock_check(), and last_owned remembers the model to
 * fall back on. Handlers that change the choice by arrow or buy a model set Update_Check, and the
 * next update() redraws the coins, lock and buttons once.
 */
#include "menus/gun_selection.hpp"

#include "ads/tarvel_ads_manager.hpp"
#include "menus/loading_screens.hpp"
#include "menus/scene_fields.hpp"
#include "state/balance_keys.hpp"
#include "state/game_constants.hpp"
#include "state/vehicle_keys.hpp"

#include <fmt/format.h>

#include <cmath>

namespace rr::menus {

namespace {

constexpr const char* kMe = "GunSelection";
// The bar of the loading panel climbs a tenth of the way per second.
constexpr double kLoadingPerSecond = 0.1;

platform::SettingsStore& store() {
    return platform::prefs();
}
int coins() {
    return store().get_int(prefkeys::kCoins, 0);
}
// A model with no stored entry reads as 0 and so counts as locked; only a stored 1 means owned.
bool owned(int model) {
    return store().get_int(prefkeys::model_owned_key(model), 0) == 1;
}
void set_interactable(const platform::Ref<platform::Button>& b, const char* field, bool on) {
    if (auto* button = ref(b, kMe, field)) button->interactable = on;
}

}  // namespace

GunSelection::GunSelection() {
    struct Handler {
        const char* name;
        void (GunSelection::*fn)();
    };
    static constexpr Handler kHandlers[] = {
        {"NextVehicle", &GunSelection::NextVehicle},
        {"PreviousVehicle", &GunSelection::PreviousVehicle},
        {"BuyBtnClick", &GunSelection::BuyBtnClick},
        {"ShowRewardedVideo", &GunSelection::ShowRewardedVideo},
        {"Play", &GunSelection::Play},
        {"gotomap", &GunSelection::gotomap},
        {"Back", &GunSelection::Back},
        {"Bact_To_MainMenu", &GunSelection::Bact_To_MainMenu},
        {"Loading", &GunSelection::Loading},
        {"BuyGuns", &GunSelection::BuyGuns},
        {"nobuy", &GunSelection::nobuy},
        {"rank", &GunSelection::rank},
        {"resume", &GunSelection::resume},
        {"Wait", &GunSelection::Wait},
        {"moreapps", &GunSelection::moreapps},
    };
    // The table holds member pointers, so each lambda copies its own fn and calls it on this
    // object. SelectGun takes a number and is therefore registered separately below.
    for (const Handler& h : kHandlers) on_message(h.name, [this, fn = h.fn] { (this->*fn)(); });
    expose_number(*this, "SelectGun", [this](int id) { SelectGun(id); });
}

void GunSelection::awake() {
    // Model 1 is always owned.
    store().set_int(prefkeys::model_owned_key(0), 1);
    engine().set_time_scale(1);
}

void GunSelection::start() {
    Update_Check = false;
    if (auto* t = ref(totalEarningTxt, kMe, "totalEarningTxt"))
        t->text = fmt::format("$ {}", coins());
    engine().master_volume = 1.0f;
    engine().set_time_scale(1);
    engine().app().set_never_sleep(true);
    source = game_object().get_component<platform::AudioSource>();
    if (auto* s = ref(source, kMe, "source")) s->volume = 1.0f;  // full
    isLocked = false;
    // A return visit shows the model chosen before, where the arrows then go on from.
    if (model_count() > 0) {
        // The index may be left over from before or set from outside; one that no longer fits the
        // list falls back to model 0 before anything is looked up with it.
        if (activeObjectIdx < 0 || activeObjectIdx >= model_count()) activeObjectIdx = 0;
        vehicleindex = activeObjectIdx;
        show_model(activeObjectIdx);
    }
    update_arrows();
    lock_check();
}

// Reads ownership afresh from the store. An owned model also becomes last_owned, which gotomap()
// returns to when the current one is locked.
void GunSelection::lock_check() {
    isLocked = !owned(activeObjectIdx);
    if (!isLocked) last_owned = activeObjectIdx;
}

// With five models the left arrow is off at index 0 and the right one at index 4. With an empty
// list and index 0 both are off.
void GunSelection::update_arrows() {
    set_interactable(leftButton, "leftButton", vehicleindex > 0);
    set_interactable(rightButton, "rightButton", vehicleindex < model_count() - 1);
}

void GunSelection::refresh() {
    if (auto* t = ref(totalEarningTxt, kMe, "totalEarningTxt"))
        t->text = fmt::format("$ {}", coins());
    // Must come before the lines below, which show either the lock and the buy button or the play
    // button according to isLocked.
    lock_check();
    show(ref(Lock, kMe, "Lock"), isLocked);
    if (auto* t = LockText.get())
        if (const int* price = value_at(GunsPrice, activeObjectIdx, kMe, "GunsPrice"))
            t->text = fmt::format("Locked \u00b7 {}", *price);
    show(ref(BuyButton, kMe, "BuyButton"), isLocked);
    show(ref(playButton, kMe, "playButton"), !isLocked);
}

void GunSelection::update() {
    if (PanelDealy* overlay = PanelDealy::ins.get(); overlay && overlay->PlayerCheck) {
        show(ref(Car, kMe, "Car"));
        // Clearing the flag makes the request count once; otherwise the car would be shown again
        // in every update.
        overlay->PlayerCheck = false;
    }
    if (Update_Check) refresh();
    if (loadcheck) {
        if (auto* bar = ref(loadingslider, kMe, "loadingslider")) {
            bar->set_value(bar->value() +
                           static_cast<float>(kLoadingPerSecond * engine().delta_time()));
            // The text is made from the value read back from the bar, so the two agree even if the
            // bar adjusts what it was given.
            if (auto* t = ref(loadingtext, kMe, "loadingtext"))
                t->text = percent_text(bar->value());
        }
    }
    Update_Check = false;
}

// For example 0.125 gives 12.5 and shows as 12%, while 0.375 gives 37.5 and shows as 38%.
std::string GunSelection::percent_text(float value) {
    // rint rounds to the nearest whole with halves to even (the default rounding mode).
    return fmt::format("{}%",
                       static_cast<long long>(std::rint(static_cast<double>(value) * 100.0)));
}

// Hides the whole list first, so the previous entry disappears without anyone having to remember
// which it was.
void GunSelection::show_only(const std::vector<ObjectRef>& list, int index, const char* field) {
    for (const ObjectRef& o : list) hide(o.get());
    show(entry(list, index, kMe, field));
}

// The common end of both arrow handlers, called once the index is within the list. The choice is
// stored even for a locked model; gotomap() replaces it if it is still locked on leaving.
void GunSelection::show_chosen() {
    show_model(activeObjectIdx);
    Firesound(vehicleindex);
    store().set_int(prefkeys::kBike, activeObjectIdx);
    Update_Check = true;
}

void GunSelection::NextVehicle() {
    const int last = model_count() - 1;
    if (last < 0) {
        engine().log().errorf("{}: GunList is empty", kMe);
        return;
    }
    activeObjectIdx = ++vehicleindex;
    Update_Check = true;
    engine().log().infof("Current active obj{}", activeObjectIdx);
    // Steps first and clamps afterwards: with four models, index 3 becomes 4 and is set back to 3.
    // This has to happen before the arrows and lists below use the index.
    if (vehicleindex >= last) vehicleindex = activeObjectIdx = last;
    update_arrows();
    show_chosen();
}

void GunSelection::PreviousVehicle() {
    if (model_count() == 0) {
        engine().log().errorf("{}: GunList is empty", kMe);
        return;
    }
    activeObjectIdx = --vehicleindex;
    Update_Check = true;
    engine().log().infof("Current active obj{}", activeObjectIdx);
    // The mirror of the clamp in NextVehicle(): index 0 becomes -1 and is set back to 0.
    if (vehicleindex <= 0) vehicleindex = activeObjectIdx = 0;
    update_arrows();
    show_chosen();
}

void GunSelection::SelectGun(int id) {
    // An index from outside the list would leave the mission without a look to show.
    if (id < 0 || id >= model_count()) {
        engine().log().errorf("{}: there is no model {} to select", kMe, id);
        return;
    }
    activeObjectIdx = id;
    // The arrows go on from the selected model.
    vehicleindex = id;
    update_arrows();
    show_model(id);
    store().set_int(prefkeys::kBike, id);
}

// Fills the display for one model. Prices and names are separate lists looked up by the same
// index, so they must keep the order of GunList; where a value is not found, the old text stays.
void GunSelection::show_model(int id) {
    show_only(GunList, id, "GunList");
    show_only(Specifications, id, "Specifications");
    if (auto* t = ref(GunPrice, kMe, "GunPrice"))
        if (const int* price = value_at(GunsPrice, id, kMe, "GunsPrice"))
            t->text = fmt::format("${}", *price);
    if (auto* t = ref(GunNameText, kMe, "GunNameText"))
        if (const std::string* name = value_at(NameofGun, id, kMe, "NameofGun")) t->text = *name;
    if (owned(id)) last_owned = id;
}

void GunSelection::BuyBtnClick() {
    const int* price = value_at(GunsPrice, activeObjectIdx, kMe, "GunsPrice");
    if (!price) return;
    // A second press before the display has caught up must not charge twice.
    if (owned(activeObjectIdx)) {
        engine().log().infof("{}: model {} is owned already", kMe, activeObjectIdx);
        return;
    }
    const int balance = coins();
    // A balance equal to the price is enough: 500 coins buy a model costing 500 and leave 0. With
    // less, nothing is stored and the display stays as it is.
    if (balance < *price) return;
    store().set_int(prefkeys::model_owned_key(activeObjectIdx), 1);
    store().set_int(prefkeys::kCoins, balance - *price);
    Update_Check = true;
}

void GunSelection::ShowRewardedVideo() {
    if (TarvelAdsManager* ads = TarvelAdsManager::instance.get())
        ads->showRewardedVideoAd();
    else
        engine().log().errorf("{}: there is no ad manager for a rewarded video", kMe);
}

void GunSelection::Play() {
    if (isLocked) return;
    show(ref(LoadingPanel, kMe, "LoadingPanel"));
    // The stored number is the index plus 2, so model 0 is written as 2 and model 3 as 5. kBike,
    // in contrast, holds the plain index.
    store().set_int(prefkeys::kGun, activeObjectIdx + 2);
    engine().log().infof("Gun selected :{}", store().get_int(prefkeys::kGun, 0));
    engine().load_scene("GamePlay");
}

void GunSelection::gotomap() {
    // A look is worn only once bought: from a locked one the mission goes on in the last
    // owned one.
    lock_check();
    if (isLocked) {
        engine().log().infof("{}: model {} is locked; going on with model {}", kMe, activeObjectIdx,
                             last_owned);
        // If model 2 is owned and the player has moved on to a locked model 3, both indices go
        // back to 2 and the stored choice changes from 3 to 2. This is done before the scene is
        // loaded, so the locked choice is not left in the store.
        activeObjectIdx = vehicleindex = last_owned;
        store().set_int(prefkeys::kBike, last_owned);
        isLocked = false;
    }
    engine().load_scene("LEVEL");
    engine().log().infof("The cuurent player value:{}", store().get_int(prefkeys::kGunSelect, 0));
}

void GunSelection::Back() {
    engine().load_scene("MENU");
}

void GunSelection::Bact_To_MainMenu() {
    show(ref(LoadingPanel, kMe, "LoadingPanel"));
    engine().load_scene("MainMenu");
}

// Only opens the panel and sets the bar going; update() moves it from then on, and no scene is
// loaded here.
void GunSelection::Loading() {
    show(ref(LoadingPanel, kMe, "LoadingPanel"));
    hide(ref(Shop, kMe, "Shop"));
    loadcheck = true;
}

void GunSelection::BuyGuns() {
    hide(ref(Shop, kMe, "Shop"));
    show(ref(GunPenal, kMe, "GunPenal"));
}

void GunSelection::nobuy() {
    show(ref(Shop, kMe, "Shop"));
    // The parent of the first model is the object that holds it, so this shows the holder and
    // leaves each model's own state to show_only().
    if (auto* first = entry(GunList, 0, kMe, "GunList")) show(first->parent());
    hide(ref(GunPenal, kMe, "GunPenal"));
}

void GunSelection::rank() {
    hide(ref(Shop, kMe, "Shop"));
    show(ref(rankpanel, kMe, "rankpanel"));
}

void GunSelection::resume() {
    show(ref(Shop, kMe, "Shop"));
    hide(ref(rankpanel, kMe, "rankpanel"));
}

void GunSelection::Wait() {
    hide(ref(insuficientCash, kMe, "insuficientCash"));
}

void GunSelection::moreapps() {
    engine().app().open_url(GameConstatnts::MoreGamesURL());
}

// Uses the source that start() took from this object. Without a source or a sound for this index
// it returns before touching the clip.
void GunSelection::Firesound(int clip) {
    auto* s = ref(source, kMe, "source");
    const std::string* sound = value_at(FireAudioClip, clip, kMe, "FireAudioClip");
    if (!s || !sound) return;
    s->clip = *sound;
    s->play();
}

}  // namespace rr::menus
