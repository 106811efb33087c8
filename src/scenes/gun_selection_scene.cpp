/*
 * Builds the robot selection screen as a tree of objects and widgets and hands references to them
 * to one GunSelection component, whose methods most of the buttons call. The models come first,
 * because the shop's model view needs the finished display. The shop comes next, and then the
 * panels, which start hidden and cover it. The catalogue index ties everything together: one
 * number picks the model, price, name, sound and stats card. The showroom button and the entry
 * overlay work through components of their own, not through GunSelection.
 */
#include "scenes/gun_selection_scene.hpp"

#include "ads/placements.hpp"
#include "engine/engine.hpp"
#include "menus/gun_selection.hpp"
#include "menus/loading_screens.hpp"
#include "engine/audio.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/model_stand.hpp"
#include "scenes/widgets.hpp"
#include "scenes/robot_looks.hpp"
#include "scenes/showroom_scene.hpp"
#include "state/vehicle_keys.hpp"

#include <fmt/format.h>

namespace rr::scenes {

using namespace widgets;
using menus::GunSelection;
using platform::GameObject;

namespace {

using Handler = void (GunSelection::*)();

// One row of a button table, for a button whose press is a single GunSelection call without
// arguments. The tables fill it by position, so the field order must match their braces. The
// handler text becomes the object's name; the call itself goes through fn.
struct PlainButton {
    const char* handler;
    const char* label;
    Handler fn;
    Box box;
    char32_t icon;
};

// Turns each table row into a button under parent. The listener copies the member pointer out of
// the row, because the initializer list is gone by the time a button is pressed; capturing b by
// reference would leave it dangling.
void add_buttons(GameObject& parent, GunSelection& g, std::initializer_list<PlainButton> list) {
    for (const PlainButton& b : list)
        icon_button(parent, b.handler, b.icon, b.label,
                    on(g, [fn = b.fn](GunSelection& s) { (s.*fn)(); }), b.box, true,
                    style::kOtherButton);
}
// Shared by the panels with a short message in the middle. The robot list uses its own title box
// at the top, since its first row of buttons sits at height 150 and would run into this one.
constexpr Box kPanelTitle{anchor::centre, {0, 130}, {900, 80}};

// The models stand on the display outside the screen's panels; the first one shows.
void build_models(platform::Scene& scene, GunSelection& g) {
    GameObject& display = scene.create("Car");
    display.transform().set_position(kModelStand);
    display.set_active(false);  // until the entry overlay has filled
    // The four lists grow by one entry per pass, so index i means the same look in each of them,
    // and in the stats cards that build_shop adds. An entry skipped in one list would shift names,
    // prices and sounds against the models.
    for (int i = 0; i < kSelectableLooks; ++i) {
        const RobotLook& look = kRobotLookCatalogue[static_cast<std::size_t>(i)];
        GameObject& model = child(display, element("GunList", i), i == 0);
        model.transform().set_local_euler_angles({0, 180, 0});
        dress_robot(model, look.model);
        g.GunList.push_back(model);
        g.GunsPrice.push_back(look.price);
        g.NameofGun.push_back(look.name);
        g.FireAudioClip.push_back(look.sound);
    }
    // Set once the display has all its models; build_shop reads it for the model view.
    g.Car = display;
}

// The shop: the shown model in the middle with its arrows, name, price and stats card,
// the purchase or play button below it, the other panels' buttons round the edges.
GameObject& build_shop(GameObject& canvas, GunSelection& g) {
    // Needs build_models to have run on the same component. Returns the shop so that the caller
    // can hang one more button on it.
    GameObject& shop = group(canvas, "Shop");
    g.Shop = shop;
    backing(shop, "coinChip", {anchor::top_right, {-140, -50}, {260, 60}}, theme::kHudChip, 30);
    icon(shop, "coinIcon", platform::icon::kCoin, {anchor::top_right, {-235, -50}, {44, 44}},
         theme::kAccent, 36);
    g.totalEarningTxt =
        plain_text(shop, "totalEarningTxt", "$ 0", {anchor::top_right, {-120, -50}, {200, 60}});
    g.totalEarningTxt->face = platform::Text::Face::Bold;
    const RobotLook& first = kRobotLookCatalogue[0];
    // Name and price start with catalogue entry 0, in step with the model and the stats card that
    // are shown first. In the price format the dollar sign is plain text and the braces take the
    // number, so a price of 500 reads $500.
    g.GunNameText = title_text(shop, "GunNameText", first.name, {anchor::top, {0, -150}, {500, 70}});
    g.GunPrice = plain_text(shop, "GunPrice", fmt::format("${}", first.price),
                            {anchor::top, {0, -215}, {300, 60}});
    // One card per look, all in the same box, with the first one shown. Whoever changes the shown
    // model has to swap the cards as well, or the stats belong to another robot.
    for (int i = 0; i < kSelectableLooks; ++i) {
        GameObject& card = info_card(shop, element("Specifications", i), "Abilities",
                                     kRobotLookCatalogue[static_cast<std::size_t>(i)].stats,
                                     {anchor::right, {-140, 0}, {260, 210}}, i == 0);
        g.Specifications.push_back(card);
    }
    // The shown model turns between the arrows.
    if (GameObject* display = g.Car.get()) {
        // The view is handed the whole display, not one model, so it needs no new target when a
        // different child is switched on. Without a display the shop is still built, just without
        // this view.
        auto& view = model_view(shop, "ModelView", {anchor::centre, {0, -15}, {460, 260}}, *display);
        view.look_at = {0, 1.12f, 0};
        view.distance = 4.6f;
        view.pitch = 10.0f;
    }
    // Model 1 is owned from the start: no badge, no buy button.
    // The centre belongs to the model; the lock badge sits beside its feet, with the price.
    auto& lock = picture(shop, "Lock", {anchor::centre, {170, -110}, {240, 60}}, false);
    lock.color = theme::kHudChip;
    lock.corner_radius = 30;
    // The icon and the label are children of this object, so switching g.Lock on or off takes the
    // entire badge along.
    GameObject& badge = lock.game_object();
    icon(badge, "Icon", platform::icon::kLock, {anchor::left, {35, 0}, {40, 40}}, theme::kAccent, 34);
    g.LockText = title_text(badge, "Label", "Locked", {anchor::right, {-90, 0}, {160, 44}},
                            theme::kOnHud, theme::kLabelSize);
    g.Lock = badge;
    // The price goes with the lock; an owned look says so in its place.
    GameObject& owned = placed(child(shop, "ownedTag", false), {anchor::top, {0, -215}, {220, 50}});
    owned.add_component<platform::Image>().color = theme::kSuccess;
    owned.get_component<platform::Image>()->corner_radius = 25;
    // The tag is decoration, so it must not catch taps meant for what lies beneath it.
    owned.get_component<platform::Image>()->raycast_target = false;
    icon(owned, "Icon", platform::icon::kCheck, {anchor::left, {32, 0}, {36, 36}}, theme::kOnAction,
         30);
    title_text(owned, "Label", "Owned", {anchor::right, {-80, 0}, {130, 40}}, theme::kOnAction,
               theme::kLabelSize);
    // Both pairs watch the same badge with opposite flags: the price shows while the lock does,
    // the Owned tag while it does not. Lock state therefore has one switch, the badge, and the two
    // texts in the shared spot cannot both show.
    auto& follows = shop.add_component<ShownWith>();
    follows.pairs.push_back({g.GunPrice->game_object(), badge, true});
    follows.pairs.push_back({owned, badge, false});

    // At the start of the list the left arrow does nothing.
    auto& left = icon_button(shop, "PreviousVehicle", platform::icon::kLeft, "",
                             on(g, [](GunSelection& s) { s.PreviousVehicle(); }),
                             {anchor::centre, {-300, 0}, {110, 110}}, true, style::kHudButton);
    left.interactable = false;
    g.leftButton = left;
    g.rightButton =
        icon_button(shop, "NextVehicle", platform::icon::kRight, "",
                    on(g, [](GunSelection& s) { s.NextVehicle(); }),
                    {anchor::centre, {300, 0}, {110, 110}}, true, style::kHudButton);

    // Exactly one of these two shows, in the same place. A purchase the coins do not cover
    // leaves the model locked: the panel says why.
    constexpr Box kBelowModel{anchor::bottom, {0, 170}, {300, 90}};
    auto& buy = icon_button(
        shop, "BuyBtnClick", platform::icon::kCart, "Buy",
        on(g,
           [](GunSelection& s) {
               // The purchase has to run before the check below, which reads its result from the
               // saved ownership flag.
               s.BuyBtnClick();
               // A flag of 1 means owned. A look that was never bought has no entry, so the
               // default of 0 counts as locked and the panel opens. The key is built from the
               // current index at the time of the press, not from the index when the screen was
               // built.
               if (platform::prefs().get_int(
                       prefkeys::model_owned_key(GunSelection::activeObjectIdx), 0) != 1)
                   if (auto* panel = s.insuficientCash.get()) panel->set_active(true);
           }),
        kBelowModel, false, style::kGoButton);
    g.BuyButton = buy.game_object();
    g.playButton =
        icon_button(shop, "Play", platform::icon::kPlay, "Play now",
                    on(g, [](GunSelection& s) { s.Play(); }), kBelowModel, true, style::kGoButton)
            .game_object();
    // On to the level selection behind the loading panel.
    icon_button(shop, "gotomap", platform::icon::kFlag, "Choose a level",
                on(g,
                   [](GunSelection& s) {
                       // One press makes two calls in this order, which is why this button has its
                       // own lambda and is not a row in the table below.
                       s.Loading();
                       s.gotomap();
                   }),
                {anchor::bottom_right, {-170, 170}, {300, 90}}, true, style::kMenuButton);
    // The top-left buttons step down by 90 at a height of 70, which leaves gaps of 20; the two at
    // the bottom step 220 across at a width of 200, with the same gap.
    add_buttons(
        shop, g,
        {{"BuyGuns",
          "Get coins",
          &GunSelection::BuyGuns,
          {anchor::top_left, {140, -50}, {260, 70}},
          platform::icon::kVideo},
         {"rank",
          "All robots",
          &GunSelection::rank,
          {anchor::top_left, {140, -140}, {260, 70}},
          platform::icon::kPerson},
         {"moreapps",
          "More games",
          &GunSelection::moreapps,
          {anchor::top_left, {140, -230}, {260, 70}},
          platform::icon::kApps},
         {"Back",
          "Back",
          &GunSelection::Back,
          {anchor::bottom_left, {120, 60}, {200, 80}},
          platform::icon::kBack},
         {"Bact_To_MainMenu",
          "Main menu",
          &GunSelection::Bact_To_MainMenu,
          {anchor::bottom_left, {340, 60}, {200, 80}},
          platform::icon::kHome}});
    return shop;
}

// The panels over the shop; each covers it while shown.
void build_panels(GameObject& canvas, GunSelection& g) {
    // Starts hidden, like the other panels here; the component gets a reference to each so that it
    // can show and hide them.
    GameObject& coins = cover(canvas, "GunPenal", style::kMenuDim, false);
    plain_text(coins, "title", "Watch a video to earn 300 coins", kPanelTitle);
    add_buttons(coins, g,
                {{"ShowRewardedVideo",
                  "Watch",
                  &GunSelection::ShowRewardedVideo,
                  {anchor::centre, {0, 0}, {320, 90}}},
                 {"nobuy", "Close", &GunSelection::nobuy, {anchor::centre, {0, -120}, {240, 80}}}});
    g.GunPenal = coins;

    GameObject& ranks = cover(canvas, "rankpanel", style::kMenuDim, false);
    plain_text(ranks, "title", "All robots", {anchor::top, {0, -80}, {600, 80}});
    for (int i = 0; i < kSelectableLooks; ++i) {
        // Three columns, 300 apart, and rows 120 apart, filled from the top left. Look 4 has
        // column 4 % 3 = 1 and row 4 / 3 = 1, which puts it at (0, 30).
        const glm::vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3),
                           150.0f - 120.0f * static_cast<float>(i / 3)};
        // The listener copies i, so every button keeps its own index after the loop has moved on.
        text_button(ranks, fmt::format("SelectGun({})", i),
                    kRobotLookCatalogue[static_cast<std::size_t>(i)].name,
                    on(g, [i](GunSelection& s) { s.SelectGun(i); }),
                    {anchor::centre, at, {260, 90}});
    }
    add_buttons(ranks, g,
                {{"resume", "Back", &GunSelection::resume, {anchor::bottom, {0, 80}, {240, 80}}}});
    g.rankpanel = ranks;

    // Opened by the Buy button's lambda in build_shop, which looks the reference up at the time of
    // the press. That is why the panel can be built after the shop.
    GameObject& broke = cover(canvas, "insuficientCash", style::kMenuDim, false);
    plain_text(broke, "title", "Not enough coins", kPanelTitle);
    add_buttons(broke, g,
                {{"Wait", "OK", &GunSelection::Wait, {anchor::centre, {0, -60}, {200, 80}}}});
    g.insuficientCash = broke;

    GameObject& wait = cover(canvas, "LoadingPanel", style::kBlack, false);
    plain_text(wait, "title", "Loading...", kPanelTitle);
    // The slider runs from 0 to 1 while the text beside it is in percent, so code that moves one
    // has to convert for the other.
    g.loadingslider =
        slider(wait, "loadingslider", 0.0f, 1.0f, {anchor::centre, {0, 0}, {800, 40}});
    g.loadingtext = plain_text(wait, "loadingtext", "0%", {anchor::centre, {0, -60}, {200, 50}});
    g.LoadingPanel = wait;
}

}  // namespace

void build_gun_selection_scene(platform::Scene& scene) {
    place_ad_facade(scene);
    GameObject& controller = scene.create("GunSelection");
    auto& voice = controller.add_component<platform::AudioSource>();
    // Starts with the sound of look 0, matching the model shown first.
    voice.clip = kRobotLookCatalogue[0].sound;
    auto& g = controller.add_component<GunSelection>();
    // Must stay ahead of build_shop, which finds no display to view otherwise.
    build_models(scene, g);

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    cover(canvas, "Background", style::kGarageBackground);

    GameObject& shop = build_shop(canvas, g);
    build_panels(canvas, g);

    // The background load into the showroom, behind its own overlay.
    GameObject& to_showroom = group(canvas, "ShowroomLoading");
    // The loader sits on the group and not on the overlay, which starts hidden, so it is on an
    // active object when the button calls it.
    auto& loader = to_showroom.add_component<menus::loading>();
    // The button hangs in the shop and so disappears with it, but it calls the loader directly.
    // Its name and the scene to load come from the same constant.
    icon_button(shop, kShowroomName, platform::icon::kTruck, "Showroom",
                on(loader, [](menus::loading& l) { l.load_screen(kShowroomName); }),
                {anchor::bottom_right, {-170, 60}, {300, 80}}, true, style::kOtherButton);
    GameObject& overlay = cover(to_showroom, "load", style::kBlack, false);
    plain_text(overlay, "title", "Opening the showroom...", kPanelTitle);
    loader.load = overlay;
    loader.slider = slider(overlay, "slider", 0.0f, 1.0f, {anchor::centre, {0, 0}, {800, 40}});

    // The entry overlay over everything: its bar fills over two seconds, then the models
    // show. Past 70 % it switches on the ad placements it stands on.
    GameObject& entry = group(canvas, "EntryLoading");
    // The placements are siblings of the curtain under the entry group, so hiding the curtain
    // alone does not switch them off.
    switched_off<PanelAds>(entry);
    switched_off<ShowSmartBanner>(entry);
    switched_off<SelectionSceneAds>(entry);
    switched_off<LoadingAd>(entry);
    GameObject& curtain = cover(entry, "PanelDealy", style::kBlack);
    plain_text(curtain, "title", "Loading the garage...", kPanelTitle);
    auto& overlay_bar = curtain.add_component<menus::PanelDealy>();
    overlay_bar.Bar = fill_bar(curtain, "Bar", {anchor::centre, {0, -40}, {800, 30}});
    // The fill time comes from the scene's header, so a change there carries over to this bar.
    overlay_bar.TimeDelay = kGunSelectionEntrySeconds;
    overlay_bar.isNeededTimeScale = true;
}

}  // namespace rr::scenes
