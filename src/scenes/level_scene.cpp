/*
 * Builds the level selection screen: a mode panel, a level panel with one group of buttons per
 * mode, a quit panel, two lock messages and the loading display. One LEVEL_SELECTION component
 * receives references to the panels, buttons and locks, and most presses end in one of its
 * methods. Picking a mode calls the component and then shows that mode's group; picking a level
 * passes its index, and Start goes on from there. Simple showing and hiding is wired straight into
 * the buttons. Panels are created before the buttons that open them, because those listeners need
 * the finished object.
 */
#include "scenes/level_scene.hpp"

#include "ads/placements.hpp"
#include "menus/level_selection.hpp"
#include "menus/loading_screens.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/widgets.hpp"

#include <fmt/format.h>

#include <array>
#include <vector>

namespace rr::scenes {

using namespace widgets;
using menus::LEVEL_SELECTION;
using platform::GameObject;
using Objects = std::vector<platform::Ref<GameObject>>;

namespace {

// The fixed text and colours of one mode's card, plus the message for the modes that begin locked.
struct Mode {
    const char* title;
    const char* locked_message;  // nullptr: always open
    char32_t icon;
    glm::vec4 sky, horizon, ground;  // its card's picture
};

// The position is the mode number minus one, as used by Mission, the level groups and the lock
// messages. Moving an entry would pair a card with another mode's levels, and the first entry must
// stay the one without a message.
constexpr std::array<Mode, 3> kModes = {{
    {"Rescue people",
     nullptr,
     platform::icon::kPerson,
     {0.2f, 0.45f, 0.85f, 1},
     {0.75f, 0.85f, 0.95f, 1},
     {0.35f, 0.6f, 0.3f, 1}},
    {"Race on foot",
     "Win two levels of Rescue people to open the race.",
     platform::icon::kRun,
     {0.85f, 0.4f, 0.2f, 1},
     {1.0f, 0.8f, 0.5f, 1},
     {0.55f, 0.5f, 0.3f, 1}},
    {"Rescue animals",
     "Win five races to open the animal rescue.",
     platform::icon::kPets,
     {0.3f, 0.2f, 0.6f, 1},
     {0.85f, 0.6f, 0.75f, 1},
     {0.25f, 0.45f, 0.25f, 1}},
}};

// Ten level buttons in two rows of five, every one locked under its lock icon until the
// selection opens it.
void build_level_buttons(GameObject& group, LEVEL_SELECTION& l, const char* field,
                         const char* icons_field, Objects& buttons, Objects& icons) {
    // Buttons and icons grow together, so index i in either list is the same level. The index
    // passed on counts from 0 while the label counts from 1: the button "Level 1" calls
    // Selected_level(0).
    for (int i = 0; i < LEVEL_SELECTION::kLevelsPerMode; ++i) {
        // Columns are 220 apart and rows 140. Button 7 has column 7 % 5 = 2 and row 7 / 5 = 1, so
        // it lands at (0, -30), in the middle of the second row.
        const glm::vec2 at{-440.0f + 220.0f * static_cast<float>(i % 5),
                           110.0f - 140.0f * static_cast<float>(i / 5)};
        auto& b = text_button(group, element(field, i), fmt::format("Level {}", i + 1),
                              on(l, [i](LEVEL_SELECTION& s) { s.Selected_level(i); }),
                              {anchor::centre, at, {180, 110}});
        // The button and its lock picture are separate states: opening a level means making the
        // button interactable as well as hiding the icon.
        b.interactable = false;
        buttons.push_back(b.game_object());
        // The lock: a dark disc with the lock icon, on the button's corner.
        auto& lock = picture(b.game_object(), element(icons_field, i),
                             {anchor::top_right, {-22, -22}, {40, 40}});
        lock.color = theme::kHudChip;
        lock.corner_radius = 20;
        icon(lock.game_object(), "Lock", platform::icon::kLock, {anchor::centre, {0, 0}, {30, 30}},
             theme::kAccent, 26);
        // The disc is stored, and the lock icon is its child, so hiding the stored object removes
        // both.
        icons.push_back(lock.game_object());
    }
}

}  // namespace

// Expects an empty scene and fills it in one pass. The local references and pointers are used
// while building; what the listeners need later is copied into them.
void build_level_scene(platform::Scene& scene) {
    place_ad_facade(scene);
    auto& l = scene.create("LEVEL_SELECTION").add_component<LEVEL_SELECTION>();

    // An interstitial as the screen opens.
    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    canvas.add_component<LoadAdOnStart>();
    cover(canvas, "Background", style::kLevelBackground);
    // These boxes are shared so that the title and the corner buttons stay in the same place when
    // the mode and level panels change over.
    constexpr Box kTitle{anchor::top, {0, -150}, {700, 80}};
    constexpr Box kBottomLeft{anchor::bottom_left, {120, 60}, {200, 80}};
    constexpr Box kBottomRight{anchor::bottom_right, {-120, 60}, {200, 80}};

    // The level panel holds one group of ten levels per mode; a mode button shows its own.
    GameObject& levels_panel = group(canvas, "Canvas1", false);
    title_text(levels_panel, "title", "Choose a level", kTitle);
    std::array<GameObject*, 3> groups{};
    // Object names for each mode's buttons and locks. This table, the list table below it and
    // kModes are all read in the same mode order.
    const std::array<std::pair<const char*, const char*>, 3> fields = {
        {{"levels", "images"}, {"levels2", "images2"}, {"levels3", "images3"}}};
    const std::array<std::pair<Objects*, Objects*>, 3> lists = {
        {{&l.levels, &l.images}, {&l.levels2, &l.images2}, {&l.levels3, &l.images3}}};
    // Fills the component's own lists through the pointers. The first group starts shown inside
    // the hidden panel, so one group is ready even before a mode is picked.
    for (std::size_t m = 0; m < groups.size(); ++m) {
        groups[m] = &group(levels_panel, fmt::format("Mode{}", m + 1), m == 0);
        build_level_buttons(*groups[m], l, fields[m].first, fields[m].second, *lists[m].first,
                            *lists[m].second);
    }
    icon_button(levels_panel, "StartGamePlay", platform::icon::kPlay, "Start",
                on(l, [](LEVEL_SELECTION& s) { s.StartGamePlay(); }),
                {anchor::bottom, {0, 150}, {300, 90}}, true, style::kGoButton);
    icon_button(levels_panel, "back_fn", platform::icon::kBack, "Back",
                on(l, [](LEVEL_SELECTION& s) { s.back_fn(); }), kBottomLeft, true,
                style::kOtherButton);
    l.Canvas1 = levels_panel;

    GameObject& modes = group(canvas, "Canvas2");
    title_text(modes, "title", "Choose a mode", kTitle);
    // The mode buttons' listeners run long after this function has returned, so each takes its own
    // copy of these references instead of pointing at the local array.
    std::vector<platform::Ref<GameObject>> group_refs(groups.begin(), groups.end());
    // Modes count from 1 here because Mission takes that number; subtracting 1 gives the place in
    // kModes and in the groups.
    for (int m = 1; m <= 3; ++m) {
        const Mode& look = kModes[static_cast<std::size_t>(m - 1)];
        picture_button(
            modes, fmt::format("Mission({})", m),
            painted_scene(fmt::format("Mode{}", m), look.sky, look.horizon, look.ground), look.icon,
            look.title,
            on(l,
               [m, group_refs](LEVEL_SELECTION& s) {
                   // The component handles the choice first; the groups are then switched whatever
                   // it decided. With m = 2, group 2 goes on and groups 1 and 3 go off, so exactly
                   // one set of levels is active. A group that no longer exists is passed over.
                   s.Mission(m);
                   for (int k = 1; k <= 3; ++k)
                       if (GameObject* g = group_refs[static_cast<std::size_t>(k - 1)].get())
                           g->set_active(k == m);
               }),
            {anchor::centre, {-350.0f + 350.0f * static_cast<float>(m - 1), 10}, {300, 260}});
    }
    // Both panels' Back buttons call the same method, so the component has to tell from its own
    // state which panel is being left.
    icon_button(modes, "back_fn", platform::icon::kBack, "Back",
                on(l, [](LEVEL_SELECTION& s) { s.back_fn(); }), kBottomLeft, true,
                style::kOtherButton);
    // The store links, bound to their buttons by their placements.
    icon_button(modes, "RateUs", platform::icon::kStar, "Rate us", nullptr,
                {anchor::top_left, {130, -50}, {200, 70}}, true, style::kOtherButton)
        .game_object()
        .add_component<RateUS>();
    icon_button(modes, "MoreApps", platform::icon::kApps, "More games", nullptr,
                {anchor::top_right, {-130, -50}, {200, 70}}, true, style::kOtherButton)
        .game_object()
        .add_component<MoreGames>();
    // Both panels exist from here on, which the Modes button below needs in order to swap them.
    l.Canvas2 = modes;

    // From the level panel back to the modes.
    icon_button(levels_panel, "Modes", platform::icon::kApps, "Modes",
                swap_shown(levels_panel, modes), kBottomRight, true, style::kOtherButton);

    // The quit panel, opened from the mode panel.
    GameObject& exit = cover(canvas, "exitPanal", style::kMenuDim, false);
    backing(exit, "card", {anchor::centre, {0, 40}, {700, 320}}, theme::kSurface);
    title_text(exit, "title", "Quit Robot Rescue?", {anchor::centre, {0, 100}, {640, 90}},
               theme::kOnSurface);
    icon_button(exit, "yes", platform::icon::kCheck, "Yes",
                on(l, [](LEVEL_SELECTION& s) { s.yes(); }),
                {anchor::centre, {-140, -40}, {240, 90}}, true, style::kStopButton);
    icon_button(exit, "no", platform::icon::kClose, "No", on(l, [](LEVEL_SELECTION& s) { s.no(); }),
                {anchor::centre, {140, -40}, {240, 90}}, true, style::kOtherButton);
    l.exitPanal = exit;
    // Made after the quit panel, since its listener needs that object. It hangs under the mode
    // panel, so it is not offered while levels are being chosen.
    icon_button(modes, "Quit", platform::icon::kExit, "Quit", set_shown(exit, true), kBottomRight,
                true, style::kOtherButton);

    // The messages of the two locked modes, over the mode panel, each closed by its button.
    std::array<platform::Ref<GameObject>*, 2> messages = {&l.msg1, &l.msg2};
    // k = 0 fills msg1 from kModes[1], the race, and k = 1 fills msg2 from kModes[2], the animals.
    // Starting one entry in keeps the null message of the first mode away from the text widget.
    for (int k = 0; k < 2; ++k) {
        GameObject& msg = cover(modes, fmt::format("msg{}", k + 1), style::kMenuDim, false);
        backing(msg, "card", {anchor::centre, {0, 20}, {960, 300}}, theme::kSurface);
        icon(msg, "lock", platform::icon::kLock, {anchor::centre, {0, 120}, {60, 60}},
             theme::kPrimary, 50);
        plain_text(msg, "text", kModes[static_cast<std::size_t>(k + 1)].locked_message,
                   {anchor::centre, {0, 40}, {900, 80}})
            .color = theme::kOnSurface;
        // Closing just hides the message again, so the component is not involved.
        icon_button(msg, "Close", platform::icon::kCheck, "OK", set_shown(msg, false),
                    {anchor::centre, {0, -60}, {200, 80}}, true, style::kGoButton);
        *messages[static_cast<std::size_t>(k)] = msg;
    }

    // The loading display over everything: the bar climbs a step every half second to 11;
    // the mission comes at eight seconds.
    GameObject& wait = cover(canvas, "loading", style::kBlack, false);
    switched_off<LoadingAd>(wait);  // the timed bar switches it on past 70 %
    title_text(wait, "title", "Get ready...", {anchor::centre, {0, 80}, {600, 80}});
    // This slider and the thin bar below it are separate: this one is moved in steps up to 11, the
    // other follows the time to the start. Filling this one does not mean the mission begins.
    l.load = slider(wait, "load", 0.0f, 11.0f, {anchor::centre, {0, -20}, {800, 40}});
    GameObject& timed = group(wait, "LoadingDelay");
    auto& delay = timed.add_component<menus::LoadingDelay>();
    // The time to the mission's start, as a thin bar on its track with its caption.
    backing(timed, "track", {anchor::centre, {0, -90}, {800, 16}}, theme::kSecondary, 8);
    // Uses the same box and corner radius as the track, so the fill covers it exactly when full.
    delay.Bar = fill_bar(timed, "Bar", {anchor::centre, {0, -90}, {800, 16}});
    delay.Bar->color = theme::kAccent;
    delay.Bar->corner_radius = 8;
    plain_text(timed, "caption", "The mission starts when the bar is full",
               {anchor::centre, {0, -130}, {800, 36}})
        .font_size = theme::kSmallSize;
    // Taken from the component's own start time, so the bar and the start of the mission stay in
    // step when that constant changes.
    delay.TimeDelay = static_cast<float>(LEVEL_SELECTION::kStartSeconds);
    // The whole display hangs under this one object, so showing it brings up the slider and the
    // timed bar together.
    l.loading = wait;
}

}  // namespace rr::scenes
