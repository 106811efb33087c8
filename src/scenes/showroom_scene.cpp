#include "scenes/showroom_scene.hpp"

#include "ads/placements.hpp"
#include "menus/truck_selection_script.hpp"
#include "engine/audio.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/model_stand.hpp"
#include "scenes/widgets.hpp"

#include <array>

namespace rr::scenes {

using namespace widgets;
using menus::TruckSelectionScript;
using platform::GameObject;

namespace {

// A shape of a truck's model and its paint.
struct TruckPart {
    const char* mesh;
    glm::vec4 colour;
};

struct Truck {
    const char* name;  // also its ownership key in the settings store
    int price;
    const char* stats;  // the card shown beside the model
    std::array<TruckPart, 5> model;  // mesh nullptr: no part
};

constexpr glm::vec4 kTyres{0.12f, 0.12f, 0.13f, 1};
constexpr glm::vec4 kGlass{0.55f, 0.75f, 0.9f, 1};
constexpr glm::vec4 kChrome{0.8f, 0.82f, 0.85f, 1};
constexpr glm::vec4 kBeacon{0.2f, 0.45f, 1.0f, 1};

constexpr std::array<Truck, 5> kTrucks = {{
    {"RescueTruck", 0, "Ladder 12 m  Seats 4",
     {{{"Truck", {0.95f, 0.5f, 0.1f, 1}}, {"TruckWheels", kTyres}, {"TruckGlass", kGlass},
       {"TruckLadder", kChrome}, {"TruckLightBar", kBeacon}}}},
    {"FireTruck", 300, "Ladder 20 m  Water 3000 l",
     {{{"Truck", {0.8f, 0.08f, 0.08f, 1}}, {"TruckWheels", kTyres}, {"TruckGlass", kGlass},
       {"TruckTank", {0.85f, 0.12f, 0.1f, 1}}, {"TruckLightBar", {1, 0.2f, 0.1f, 1}}}}},
    {"TowTruck", 600, "Winch 8 t  Seats 2",
     {{{"Truck", {0.95f, 0.8f, 0.1f, 1}}, {"TruckWheels", kTyres}, {"TruckGlass", kGlass},
       {"TruckTowArm", {0.3f, 0.3f, 0.32f, 1}}, {"TruckLightBar", {1, 0.6f, 0.05f, 1}}}}},
    {"Ambulance", 1000, "Stretchers 2  Siren",
     {{{"Truck", {0.96f, 0.96f, 0.96f, 1}}, {"TruckWheels", kTyres}, {"TruckGlass", kGlass},
       {"TruckBox", {0.97f, 0.97f, 0.97f, 1}}, {"TruckStripe", {0.85f, 0.1f, 0.12f, 1}}}}},
    {"MonsterTruck", 1500, "Wheels 2 m  Seats 2",
     {{{"MonsterTruck", {0.45f, 0.15f, 0.7f, 1}}, {"MonsterWheels", kTyres},
       {"TruckLightBar", {0.3f, 1.0f, 0.3f, 1}}, {nullptr, {}}, {nullptr, {}}}}},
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
    stand.transform().set_position(kModelStand);
    for (std::size_t i = 0; i < kTrucks.size(); ++i) {
        GameObject& model = child(stand, kTrucks[i].name, i == 0);
        for (const TruckPart& part : kTrucks[i].model)
            if (part.mesh) add_shape(model, part.mesh, part.mesh, part.colour);
        s.Trucks.push_back(model);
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
    auto& view = model_view(canvas, "ModelView", {anchor::centre, {0, 5}, {520, 290}}, stand);
    view.look_at = {0, 1.5f, 0};
    view.distance = 10.5f;
    view.pitch = 16.0f;
    view.field_of_view = 30.0f;
    auto& lock = picture(canvas, "LockImg", {anchor::centre, {-70, -118}, {150, 48}}, false);
    lock.color = {0.05f, 0.05f, 0.08f, 0.85f};
    plain_text(lock.game_object(), "Label", "Locked");
    s.LockImg = lock.game_object();
    GameObject& tag =
        placed(child(canvas, "priceTag", false), {anchor::centre, {85, -118}, {150, 48}});
    s.priceTag = tag;
    s.LockInfo = plain_text(tag, "LockInfo", "0 $", {anchor::centre, {0, 0}, {150, 48}});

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
