#include "scenes/gun_selection_scene.hpp"

#include "menus/gun_selection.hpp"
#include "menus/loading_screens.hpp"
#include "platform/audio.hpp"
#include "scenes/menu_widgets.hpp"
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

struct PlainButton {
    const char* handler;
    const char* label;
    Handler fn;
};

void add_buttons(GameObject& parent, GunSelection& g, std::initializer_list<PlainButton> list) {
    for (const PlainButton& b : list)
        button(parent, b.handler, b.label, on(g, [fn = b.fn](GunSelection& s) { (s.*fn)(); }));
}

// The models stand on the display outside the screen's panels; the first one shows.
void build_models(platform::Scene& scene, GunSelection& g) {
    GameObject& display = scene.create("Car");
    display.set_active(false);  // until the entry overlay has filled
    for (int i = 0; i < kSelectableLooks; ++i) {
        const RobotLook& look = kRobotLookCatalogue[static_cast<std::size_t>(i)];
        GameObject& model = panel(display, element("GunList", i), i == 0);
        model.transform().set_local_euler_angles({0, 180, 0});
        g.GunList.push_back(model);
        g.GunsPrice.push_back(look.price);
        g.NameofGun.push_back(look.name);
        g.FireAudioClip.push_back(look.sound);
    }
    g.Car = display;
}

void build_shop(GameObject& canvas, GunSelection& g, menus::loading& showroom) {
    GameObject& shop = panel(canvas, "Shop");
    g.Shop = shop;
    g.totalEarningTxt = text(shop, "totalEarningTxt", "$ 0");
    const RobotLook& first = kRobotLookCatalogue[0];
    g.GunNameText = text(shop, "GunNameText", first.name);
    g.GunPrice = text(shop, "GunPrice", fmt::format("${}", first.price));
    for (int i = 0; i < kSelectableLooks; ++i) {
        GameObject& spec = panel(shop, element("Specifications", i), i == 0);
        text(spec, "text", kRobotLookCatalogue[static_cast<std::size_t>(i)].specification);
        g.Specifications.push_back(spec);
    }
    // Model 1 is owned from the start: no badge, no buy button.
    GameObject& badge = image(shop, "Lock", false).game_object();
    text(badge, "Label", "Locked");
    g.Lock = badge;

    // At the start of the list the left arrow does nothing.
    auto& left =
        button(shop, "PreviousVehicle", "<", on(g, [](GunSelection& s) { s.PreviousVehicle(); }));
    left.interactable = false;
    g.leftButton = left;
    g.rightButton =
        button(shop, "NextVehicle", ">", on(g, [](GunSelection& s) { s.NextVehicle(); }));

    // A purchase the coins do not cover leaves the model locked: the panel says why.
    auto& buy =
        button(shop, "BuyBtnClick", "Buy",
               on(g,
                  [](GunSelection& s) {
                      s.BuyBtnClick();
                      if (platform::prefs().get_int(
                              prefkeys::model_owned_key(GunSelection::activeObjectIdx), 0) != 1)
                          if (auto* panel = s.insuficientCash.get()) panel->set_active(true);
                  }),
               false);
    g.BuyButton = buy.game_object();
    g.playButton =
        button(shop, "Play", "Play now", on(g, [](GunSelection& s) { s.Play(); })).game_object();
    // On to the level selection behind the loading panel.
    button(shop, "gotomap", "Choose a level", on(g, [](GunSelection& s) {
               s.Loading();
               s.gotomap();
           }));
    add_buttons(shop, g,
                {{"BuyGuns", "Get coins", &GunSelection::BuyGuns},
                 {"rank", "All robots", &GunSelection::rank},
                 {"moreapps", "More games", &GunSelection::moreapps},
                 {"Back", "Back", &GunSelection::Back},
                 {"Bact_To_MainMenu", "Main menu", &GunSelection::Bact_To_MainMenu}});
    button(shop, kShowroomName, "Showroom",
           on(showroom, [](menus::loading& l) { l.load_screen(kShowroomName); }));
}

void build_panels(GameObject& canvas, GunSelection& g) {
    GameObject& coins = panel(canvas, "GunPenal", false);
    text(coins, "title", "Watch a video to earn 300 coins");
    add_buttons(coins, g,
                {{"ShowRewardedVideo", "Watch", &GunSelection::ShowRewardedVideo},
                 {"nobuy", "Close", &GunSelection::nobuy}});
    g.GunPenal = coins;

    GameObject& ranks = panel(canvas, "rankpanel", false);
    text(ranks, "title", "All robots");
    for (int i = 0; i < kSelectableLooks; ++i)
        button(ranks, fmt::format("SelectGun({})", i),
               kRobotLookCatalogue[static_cast<std::size_t>(i)].name,
               on(g, [i](GunSelection& s) { s.SelectGun(i); }));
    add_buttons(ranks, g, {{"resume", "Back", &GunSelection::resume}});
    g.rankpanel = ranks;

    GameObject& broke = panel(canvas, "insuficientCash", false);
    text(broke, "title", "Not enough coins");
    add_buttons(broke, g, {{"Wait", "OK", &GunSelection::Wait}});
    g.insuficientCash = broke;

    GameObject& wait = panel(canvas, "LoadingPanel", false);
    text(wait, "title", "Loading...");
    g.loadingslider = slider(wait, "loadingslider", 0.0f, 1.0f);
    g.loadingtext = text(wait, "loadingtext", "0%");
    g.LoadingPanel = wait;
}

}  // namespace

void build_gun_selection_scene(platform::Scene& scene,
                               std::shared_ptr<menus::MenuServices> services) {
    GameObject& controller = scene.create("GunSelection");
    auto& voice = controller.add_component<platform::AudioSource>();
    voice.clip = kRobotLookCatalogue[0].sound;
    auto& g = controller.add_component<GunSelection>();
    g.services = std::move(services);
    build_models(scene, g);

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    image(canvas, "Background").color = {0.12f, 0.12f, 0.16f, 1};

    // The background load into the showroom, behind its own overlay.
    GameObject& to_showroom = panel(canvas, "ShowroomLoading");
    auto& loader = to_showroom.add_component<menus::loading>();
    GameObject& overlay = panel(to_showroom, "load", false);
    text(overlay, "title", "Opening the showroom...");
    loader.load = overlay;
    loader.slider = slider(overlay, "slider", 0.0f, 1.0f);

    build_shop(canvas, g, loader);
    build_panels(canvas, g);

    // The entry overlay: its bar fills over two seconds, then the models show.
    GameObject& entry = panel(canvas, "EntryLoading");
    GameObject& cover = panel(entry, "PanelDealy");
    image(cover, "Backdrop").color = {0, 0, 0, 1};
    text(cover, "title", "Loading the garage...");
    auto& overlay_bar = cover.add_component<menus::PanelDealy>();
    overlay_bar.Bar = fill_bar(cover, "Bar");
    overlay_bar.TimeDelay = kGunSelectionEntrySeconds;
    overlay_bar.isNeededTimeScale = true;
}

}  // namespace rr::scenes
