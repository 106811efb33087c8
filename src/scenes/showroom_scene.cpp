#include "scenes/showroom_scene.hpp"

#include "ads/placements.hpp"
#include "menus/truck_selection_script.hpp"
#include "engine/audio.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/widgets.hpp"

#include <array>

namespace rr::scenes {

using namespace widgets;
using menus::TruckSelectionScript;
using platform::GameObject;

namespace {

struct Truck {
    const char* name;  // also its ownership key in the settings store
    int price;
    const char* stats;  // the card shown beside the model
};

constexpr std::array<Truck, 5> kTrucks = {{
    {"RescueTruck", 0, "Ladder 12 m  Seats 4"},
    {"FireTruck", 300, "Ladder 20 m  Water 3000 l"},
    {"TowTruck", 600, "Winch 8 t  Seats 2"},
    {"Ambulance", 1000, "Stretchers 2  Siren"},
    {"MonsterTruck", 1500, "Wheels 2 m  Seats 2"},
}};

}  // namespace

void build_showroom_scene(platform::Scene& scene) {
    place_ad_facade(scene);
    auto& s = scene.create("TruckSelectionScript").add_component<TruckSelectionScript>();

    auto& music = scene.create("Music").add_component<platform::AudioSource>();
    music.clip = "showroom";
    music.loop = true;
    music.play_on_awake = true;
    s.Music = music;

    // The first truck shows; the others wait their turn.
    GameObject& stand = scene.create("Trucks");
    for (std::size_t i = 0; i < kTrucks.size(); ++i) {
        s.Trucks.push_back(child(stand, kTrucks[i].name, i == 0));
        s.UnlockPrice.push_back(kTrucks[i].price);
    }

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    canvas.add_component<ShowSmartBanner>();
    cover(canvas, "Background", style::kShowroomBackground);
    plain_text(canvas, "title", "Showroom", {anchor::top, {0, -150}, {600, 80}});
    s.CoinText = plain_text(canvas, "CoinText", "0", {anchor::top_right, {-140, -50}, {260, 60}});
    for (std::size_t i = 0; i < kTrucks.size(); ++i) {
        GameObject& card = group(canvas, element("specs", static_cast<int>(i)), i == 0);
        plain_text(card, "text", kTrucks[i].stats, {anchor::right, {-140, 0}, {250, 200}});
        s.specs.push_back(card);
    }
    s.LockImg =
        picture(canvas, "LockImg", {anchor::centre, {0, 40}, {160, 160}}, false).game_object();
    GameObject& tag =
        placed(child(canvas, "priceTag", false), {anchor::centre, {0, -80}, {240, 60}});
    s.priceTag = tag;
    s.LockInfo = plain_text(tag, "LockInfo", "0 $", {anchor::centre, {0, 0}, {240, 60}});

    // At the start of the list the left arrow is hidden.
    s.LeftButton = text_button(canvas, "LeftClickMethod", "<",
                               on(s, [](TruckSelectionScript& t) { t.LeftClickMethod(); }),
                               {anchor::centre, {-340, 0}, {120, 120}}, false)
                       .game_object();
    s.RightButton = text_button(canvas, "RightClickMethod", ">",
                                on(s, [](TruckSelectionScript& t) { t.RightClickMethod(); }),
                                {anchor::centre, {340, 0}, {120, 120}})
                        .game_object();
    // Exactly one of these two shows, in the same place.
    constexpr Box kBelowModel{anchor::bottom, {0, 170}, {300, 90}};
    s.BuyBtn =
        text_button(canvas, "UnlockGun", "Buy",
                    on(s, [](TruckSelectionScript& t) { t.UnlockGun(); }), kBelowModel, false)
            .game_object();
    s.NextBtn = text_button(canvas, "SelectButton", "Choose",
                            on(s, [](TruckSelectionScript& t) { t.SelectButton(); }), kBelowModel)
                    .game_object();
    text_button(canvas, "BackBtn", "Back", on(s, [](TruckSelectionScript& t) { t.BackBtn(); }),
                {anchor::bottom_left, {120, 60}, {200, 80}});
    text_button(canvas, "MainMenu", "Main menu",
                on(s, [](TruckSelectionScript& t) { t.LoadScene("MainMenu"); }),
                {anchor::bottom_left, {340, 60}, {200, 80}});

    GameObject& broke = cover(canvas, "InsufficientCashDialogue", style::kMenuDim, false);
    plain_text(broke, "title", "Not enough coins", {anchor::centre, {0, 60}, {600, 80}});
    platform::Ref<GameObject> dialogue(broke);
    text_button(broke, "Ok", "OK",
                on(s,
                   [dialogue](TruckSelectionScript& t) {
                       if (GameObject* d = dialogue.get()) t.Ok(*d);
                   }),
                {anchor::centre, {0, -60}, {200, 80}});
    s.InsufficientCashDialogue = broke;

    GameObject& wait = cover(canvas, "loading", style::kBlack, false);
    plain_text(wait, "title", "Loading...", {anchor::centre, {0, 0}, {600, 80}});
    s.loading = wait;
}

}  // namespace rr::scenes
