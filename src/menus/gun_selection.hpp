#pragma once
// The vehicle selection screen: the player models one at a time, bought once with coins
// and chosen for the mission; coins from a rewarded video; on to the level selection or
// straight into a mission.

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"
#include "state/run_state.hpp"

#include <string>
#include <vector>

namespace rr::menus {

// The chosen look, `activeObjectIdx`, is the run-wide static this screen inherits from
// rr::GunSelection, where the mission set-up reads it without knowing the menus.
class GunSelection : public platform::Component, public rr::GunSelection {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;

    std::vector<ObjectRef> GunList;  // the models, under one parent
    std::vector<int> GunsPrice;      // coins, parallel to GunList
    std::vector<std::string> NameofGun;
    std::vector<ObjectRef> Specifications;
    std::vector<std::string> FireAudioClip;
    TextRef totalEarningTxt;  // "$ " and the balance
    TextRef GunPrice;         // "$" and the shown model's price
    TextRef GunNameText;
    ObjectRef Lock, BuyButton, playButton;
    TextRef LockText;  // on the lock badge: "Locked · " and the price
    platform::Ref<platform::Button> leftButton, rightButton;
    ObjectRef LoadingPanel;
    platform::Ref<platform::Slider> loadingslider;
    TextRef loadingtext;
    bool loadcheck = false;  // the loading bar runs
    ObjectRef insuficientCash;
    ObjectRef Shop, GunPenal, rankpanel;
    ObjectRef Car;  // the model display, shown once the entry overlay has filled
    platform::Ref<platform::AudioSource> source;
    bool isLocked = false;
    bool Update_Check = false;
    int vehicleindex = 0;

    GunSelection();
    void awake() override;
    void start() override;
    void fixed_update() override { refresh(); }
    void update() override;

    void NextVehicle();
    void PreviousVehicle();
    void SelectGun(int id);
    void BuyBtnClick();
    void ShowRewardedVideo();
    void Play();
    void gotomap();
    void Back();
    void Bact_To_MainMenu();
    void Loading();
    void BuyGuns();
    void nobuy();
    void rank();
    void resume();
    void Wait();
    void moreapps();

    void Firesound(int clip);
    // "loadingtext" for a bar value: the percentage to the nearest whole, halves to even.
    static std::string percent_text(float value);

    // The last owned model shown in this run: what a mission goes on in when the player
    // leaves for it from a locked one.
    static inline int last_owned = 0;

  private:
    void lock_check();
    // Each arrow is usable while there is a model on its side of the one shown.
    void update_arrows();
    void refresh();
    // Shows model `activeObjectIdx` after an arrow: the model, its panel, price, sound,
    // name, and the stored choice.
    void show_chosen();
    // Shows model `id` without a sound: its model, panel, price and name.
    void show_model(int id);
    void show_only(const std::vector<ObjectRef>& list, int index, const char* field);
    int model_count() const { return static_cast<int>(GunList.size()); }
};

}  // namespace rr::menus
