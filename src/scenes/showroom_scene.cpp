#include "scenes/showroom_scene.hpp"

#include "menus/truck_selection_script.hpp"
#include "platform/audio.hpp"
#include "scenes/menu_widgets.hpp"

#include <array>

namespace rr::scenes {

using namespace widgets;
using menus::TruckSelectionScript;
using platform::GameObject;

namespace {

struct Truck {
    const char* name;  // also its ownership key in the settings store
    int price;
    const char* specification;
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
    auto& s = scene.create("TruckSelectionScript").add_component<TruckSelectionScript>();

    auto& music = scene.create("Music").add_component<platform::AudioSource>();
    music.clip = "showroom";
    music.loop = true;
    music.play_on_awake = true;
    s.Music = music;

    // The first truck shows; the others wait their turn.
    GameObject& stand = scene.create("Trucks");
    for (std::size_t i = 0; i < kTrucks.size(); ++i) {
        s.Trucks.push_back(panel(stand, kTrucks[i].name, i == 0));
        s.UnlockPrice.push_back(kTrucks[i].price);
    }

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    image(canvas, "Background").color = {0.18f, 0.10f, 0.08f, 1};
    text(canvas, "title", "Showroom");
    s.CoinText = text(canvas, "CoinText", "0");
    for (std::size_t i = 0; i < kTrucks.size(); ++i) {
        GameObject& spec = panel(canvas, element("specs", static_cast<int>(i)), i == 0);
        text(spec, "text", kTrucks[i].specification);
        s.specs.push_back(spec);
    }
    s.LockImg = image(canvas, "LockImg", false).game_object();
    GameObject& tag = panel(canvas, "priceTag", false);
    s.priceTag = tag;
    s.LockInfo = text(tag, "LockInfo", "0 $");

    s.LeftButton = button(canvas, "LeftClickMethod", "<",
                          on(s, [](TruckSelectionScript& t) { t.LeftClickMethod(); }), false)
                       .game_object();
    s.RightButton = button(canvas, "RightClickMethod", ">",
                           on(s, [](TruckSelectionScript& t) { t.RightClickMethod(); }))
                        .game_object();
    s.BuyBtn = button(canvas, "UnlockGun", "Buy",
                      on(s, [](TruckSelectionScript& t) { t.UnlockGun(); }), false)
                   .game_object();
    s.NextBtn = button(canvas, "SelectButton", "Choose",
                       on(s, [](TruckSelectionScript& t) { t.SelectButton(); }))
                    .game_object();
    button(canvas, "BackBtn", "Back", on(s, [](TruckSelectionScript& t) { t.BackBtn(); }));
    button(canvas, "MainMenu", "Main menu",
           on(s, [](TruckSelectionScript& t) { t.LoadScene("MainMenu"); }));

    GameObject& broke = panel(canvas, "InsufficientCashDialogue", false);
    text(broke, "title", "Not enough coins");
    platform::Ref<GameObject> dialogue(broke);
    button(broke, "Ok", "OK", on(s, [dialogue](TruckSelectionScript& t) {
               if (GameObject* d = dialogue.get()) t.Ok(*d);
           }));
    s.InsufficientCashDialogue = broke;

    GameObject& wait = panel(canvas, "loading", false);
    text(wait, "title", "Loading...");
    s.loading = wait;
}

}  // namespace rr::scenes
