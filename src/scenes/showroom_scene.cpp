/*
 * Builds the truck showroom in one pass: it walks a fixed table of trucks to make the models and
 * their figure cards, and lays out a canvas with arrows, a price tag, buttons and two full-screen
 * covers. The finished pieces are handed to the script through its fields, and button taps come
 * back as calls on it. Models, prices and cards are added in table order, so one index stands for
 * the same truck in all three lists. The shown flags passed here set the opening state, which has
 * to fit the first truck of the table.
 */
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
    // The length is fixed at five, so a truck with fewer shapes fills the rest with null meshes,
    // which the builder skips. MonsterTruck has three shapes and two such entries.
    std::array<TruckPart, 5> model;  // mesh nullptr: no part
};

// Changing kTyres repaints the wheels of all five trucks and kGlass the glass of four; kChrome and
// kBeacon reach RescueTruck alone.
constexpr glm::vec4 kTyres{0.12f, 0.12f, 0.13f, 1};
constexpr glm::vec4 kGlass{0.55f, 0.75f, 0.9f, 1};
constexpr glm::vec4 kChrome{0.8f, 0.82f, 0.85f, 1};
constexpr glm::vec4 kBeacon{0.2f, 0.45f, 1.0f, 1};

// The first entry costs 0, which fits the opening state below: no lock, no price tag, Buy hidden
// and Choose shown. Putting a priced truck first would mean changing those flags too.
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
    // Made before the widgets, because the lines below fill its fields and bind their listeners to
    // it.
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
        // The object takes its name from the table, so renaming an entry there renames the object
        // and changes the ownership key with it.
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
    title_text(canvas, "title", "Showroom", {anchor::top, {0, -150}, {600, 80}});
    // The chip covers 270 to 10 units from the right edge. The icon is centred at 235, near its
    // left end, and the number's box at 120, so the two sit side by side.
    backing(canvas, "coinChip", {anchor::top_right, {-140, -50}, {260, 60}}, theme::kHudChip, 30);
    icon(canvas, "coinIcon", platform::icon::kCoin, {anchor::top_right, {-235, -50}, {44, 44}},
         theme::kAccent, 36);
    s.CoinText = plain_text(canvas, "CoinText", "0", {anchor::top_right, {-120, -50}, {200, 60}});
    s.CoinText->face = platform::Text::Face::Bold;
    for (std::size_t i = 0; i < kTrucks.size(); ++i) {
        GameObject& card = info_card(canvas, element("specs", static_cast<int>(i)), "Truck",
                                     kTrucks[i].stats, {anchor::right, {-140, 0}, {260, 210}},
                                     i == 0);
        s.specs.push_back(card);
    }
    auto& view = model_view(canvas, "ModelView", {anchor::centre, {0, 5}, {460, 290}}, stand);
    view.look_at = {0, 1.5f, 0};
    view.distance = 10.5f;
    view.pitch = 16.0f;
    view.field_of_view = 30.0f;
    // The centre belongs to the truck; the lock and the price sit at its foot.
    auto& lock = picture(canvas, "LockImg", {anchor::centre, {-150, -110}, {60, 60}}, false);
    lock.color = theme::kHudChip;
    // Half of the 60-unit side, which rounds the square into a disc.
    lock.corner_radius = 30;
    // A child of the lock picture, so switching that one object takes the icon along.
    icon(lock.game_object(), "Icon", platform::icon::kLock, {anchor::centre, {0, 0}, {40, 40}},
         theme::kAccent, 34);
    s.LockImg = lock.game_object();
    // One parent holds the chip and the price, so a single switch shows or hides both. Its lower
    // edge is 110 + 30 = 140 below the centre, level with the foot of the model view (5 - 145 =
    // -140).
    GameObject& tag =
        placed(child(canvas, "priceTag", false), {anchor::centre, {20, -110}, {240, 60}});
    backing(tag, "chip", {anchor::centre, {0, 0}, {240, 60}}, theme::kHudChip, 30);
    s.priceTag = tag;
    s.LockInfo = plain_text(tag, "LockInfo", "0 $", {anchor::centre, {0, 0}, {220, 56}});
    s.LockInfo->face = platform::Text::Face::Bold;

    // At the start of the list the left arrow is hidden.
    s.LeftButton = icon_button(canvas, "LeftClickMethod", platform::icon::kLeft, "",
                               on(s, [](TruckSelectionScript& t) { t.LeftClickMethod(); }),
                               {anchor::centre, {-300, 0}, {110, 110}}, false, style::kHudButton)
                       .game_object();
    // The row is tightly packed: the model view ends 230 right of the centre, this arrow covers
    // 245 to 355, and the figure card starts at 640 - 270 = 370 on the 1280-wide reference.
    // Widening any of them uses up gaps of 15.
    s.RightButton = icon_button(canvas, "RightClickMethod", platform::icon::kRight, "",
                                on(s, [](TruckSelectionScript& t) { t.RightClickMethod(); }),
                                {anchor::centre, {300, 0}, {110, 110}}, true, style::kHudButton)
                        .game_object();
    // Exactly one of these two shows, in the same place.
    constexpr Box kBelowModel{anchor::bottom, {0, 170}, {300, 90}};
    // Hidden at first while Choose shows. Both use the same box, so whatever switches one on has
    // to switch the other off.
    s.BuyBtn =
        icon_button(canvas, "UnlockGun", platform::icon::kCart, "Buy",
                    on(s, [](TruckSelectionScript& t) { t.UnlockGun(); }), kBelowModel, false,
                    style::kGoButton)
            .game_object();
    s.NextBtn = icon_button(canvas, "SelectButton", platform::icon::kCheck, "Choose",
                            on(s, [](TruckSelectionScript& t) { t.SelectButton(); }), kBelowModel,
                            true, style::kGoButton)
                    .game_object();
    icon_button(canvas, "BackBtn", platform::icon::kBack, "Back",
                on(s, [](TruckSelectionScript& t) { t.BackBtn(); }),
                {anchor::bottom_left, {120, 60}, {200, 80}}, true, style::kOtherButton);
    // Leaves by scene name through the script, so the string has to match the name of the main
    // menu scene.
    icon_button(canvas, "MainMenu", platform::icon::kHome, "Main menu",
                on(s, [](TruckSelectionScript& t) { t.LoadScene("MainMenu"); }),
                {anchor::bottom_left, {340, 60}, {200, 80}}, true, style::kOtherButton);

    GameObject& broke = cover(canvas, "InsufficientCashDialogue", style::kMenuDim, false);
    plain_text(broke, "title", "Not enough coins", {anchor::centre, {0, 60}, {600, 80}});
    // The listener made by on() guards only the script. Ok also needs the dialogue object, so the
    // lambda keeps its own reference to it and does nothing once the object is gone.
    platform::Ref<GameObject> dialogue(broke);
    text_button(broke, "Ok", "OK",
                on(s,
                   [dialogue](TruckSelectionScript& t) {
                       if (GameObject* d = dialogue.get()) t.Ok(*d);
                   }),
                {anchor::centre, {0, -60}, {200, 80}});
    s.InsufficientCashDialogue = broke;

    // Unlike the dialogue above, this cover holds no button, so while it shows the player has
    // nothing to tap, and only code can take it away.
    GameObject& wait = cover(canvas, "loading", style::kBlack, false);
    plain_text(wait, "title", "Loading...", {anchor::centre, {0, 0}, {600, 80}});
    s.loading = wait;
}

}  // namespace rr::scenes
