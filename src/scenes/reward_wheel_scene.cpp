/*
 * Builds the reward wheel's whole scene in code and wires it up: a turning face of twelve sectors,
 * the wheel variants with their pointers, the balances, the prize card, the panels and the ads.
 * set_wheel_variant stores which variant is wanted, while build_reward_wheel_scene makes them all,
 * hidden, and hands them to Coins_manager. Taps reach the components through listeners that hold
 * Refs. The order of building matters: the face comes before the labels read from it, a panel
 * before the buttons that open it, and later children of the canvas are drawn over earlier ones.
 */
#include "scenes/reward_wheel_scene.hpp"

#include "ads/placements.hpp"
#include "engine/animation.hpp"
#include "engine/engine.hpp"
#include "kit/prize_wheel.hpp"
#include "kit/sound_cues.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/widgets.hpp"
#include "wheel/coins_manager.hpp"
#include "wheel/example_3_rewards.hpp"
#include "wheel/fortune_wheel_manager.hpp"
#include "wheel/pointer_rest.hpp"
#include "wheel/pointers.hpp"
#include "wheel/reward_video_prizes.hpp"
#include "wheel/small_components.hpp"
#include "wheel/try_manager.hpp"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <functional>
#include <array>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

namespace rr::scenes {

namespace {

using namespace widgets;
using platform::Button;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using platform::Text;

// Has to equal kMainMenuIndex in main_menu_scene.hpp, since the BACK, CANCEL and MENU buttons hand
// it on as the scene to go to.
constexpr std::int32_t kMainMenuBuildIndex = 1;

// None leaves a variant with only the fixed arrow that build_face makes; Single adds one pointer
// at the top; Twin adds one at the top and one at the bottom.
enum class Pointers { None, Single, Twin };
// One row of kVariants. A row's position is its variant number, which names the root object and
// fixes its place in Coins_manager's Games, so moving rows renumbers the wheels.
struct Variant {
    const char* title;
    Pointers pointers;
    // Copied to the Spin_wheel_1 of a single pointer; build_variant does not read these flags for
    // a variant with no pointer or with two.
    bool random_spinwheel, diamonds_Spin_wheel, WheelStar;
    bool welcome_gift;  // a coin prize as the variant is shown
};
// Variant 2 shows interstitials at every third count, 5 and 7 at odd counts, and 4 (the
// two pointers) spins for 50 coins.
constexpr Variant kVariants[kWheelVariantCount] = {
    {"Fortune Wheel", Pointers::None, false, false, false, true},
    {"Coins Or Nothing", Pointers::Single, true, false, false, false},
    {"Mixed Prizes", Pointers::Single, false, true, false, false},
    {"Star Wheel", Pointers::Single, false, false, true, false},
    {"Twin Pointers", Pointers::Twin, false, false, false, false},
    {"Coins And Mixed Prizes", Pointers::Single, true, true, false, false},
    {"Mixed Prizes And Stars", Pointers::Single, false, true, true, false},
    {"Every Prize", Pointers::Single, true, true, true, false},
    {"Coins And Stars", Pointers::Single, true, false, true, false},
};

// A reward's place here is the index that reward_collected reports. Its text is data too:
// read_prize expects an optional count, spaces and a name, and picks the picture from the words in
// that name.
const char* const kKitRewards[] = {"100 Coins", "1 Diamond",   "10 Gems",  "500 Coins",
                                   "Nothing",   "10 Diamonds", "Gift Box", "1000 Coins"};

// ---------------------------------------------------------------- screen layout
// On the 1280 x 720 reference screen, y up: the balances top-left, the turn button
// bottom-centre over the wheel's foot, the prize panels' buttons bottom-right, back
// top-right, the prize-wheel kit on the left. Panels cover the screen with a dim that takes
// every tap their own buttons do not.

constexpr glm::vec2 kBalance{200, 50};
constexpr glm::vec2 kHudButton{220, 90};
constexpr glm::vec2 kPanelButton{220, 90};

// A panel over the whole screen, hidden until opened.
GameObject& dim_panel(GameObject& canvas, std::string name, bool shown = false) {
    return cover(canvas, std::move(name), style::kPanelDim, shown);
}

// The panel's message, across its top.
void message(GameObject& panel, std::string text) {
    plain_text(panel, "Message", std::move(text), {anchor::top, {0, -150}, {900, 120}});
}

// The icon beside each label of the wheel's buttons.
constexpr std::pair<std::string_view, char32_t> kButtonIcons[] = {
    {"SPIN", platform::icon::kCasino},      {"EXCHANGE", platform::icon::kDiamond},
    {"FREE TURN", platform::icon::kReplay}, {"BACK", platform::icon::kBack},
    {"COLLECT", platform::icon::kCheck},    {"WATCH VIDEO", platform::icon::kVideo},
    {"CLOSE", platform::icon::kClose},      {"MENU", platform::icon::kHome},
    {"GO", platform::icon::kPlay},          {"CANCEL", platform::icon::kBack},
};

// A button of the wheel's screen, with its label's icon.
Button& wheel_button(GameObject& parent, std::string name, std::string label,
                     std::function<void()> on_click, const Box& box) {
    // The label is compared as written, so rewording a button can change its icon and its look. A
    // label that is not in the table falls through to a text button in kWheelButton.
    for (const auto& [words, code] : kButtonIcons)
        if (words == label) {
            // CLOSE fails the first test and takes kOtherButton; COLLECT fails both and takes
            // kMenuButton.
            const ButtonStyle& look = words == "SPIN" || words == "GO" ? style::kGoButton
                                      : words == "CLOSE" || words == "CANCEL" || words == "BACK"
                                          ? style::kOtherButton
                                          : style::kMenuButton;
            // The label is moved only on the way out of the loop; moved any earlier, it could be
            // empty for the comparisons still to come.
            return icon_button(parent, std::move(name), code, std::move(label),
                               std::move(on_click), box, true, look);
        }
    return text_button(parent, std::move(name), std::move(label), std::move(on_click), box, true,
                       style::kWheelButton);
}

// A button of a panel's bottom row, `slot` button widths right of the centre.
Button& panel_button(GameObject& panel, std::string name, std::string label, float slot,
                     std::function<void()> on_click, bool interactable = true) {
    // Slots are 250 apart, a button of 220 and a gap of 30. A pair takes slots -0.5 and 0.5, at
    // -125 and 125; a row of four takes -1.5 to 1.5, from -375 to 375. Either way the row stays
    // centred.
    Button& b =
        wheel_button(panel, std::move(name), std::move(label), std::move(on_click),
                     {anchor::bottom, {slot * (kPanelButton.x + 30.0f), 150}, kPanelButton});
    // The exchange and free-turn buttons pass false and start out not interactable; both are
    // handed to the RewardedVideo.
    b.interactable = interactable;
    return b;
}

// A 30-degree wedge of the face from the centre, centred at `centre_deg`.
std::vector<glm::vec2> wedge(float centre_deg) {
    // The wheel's centre comes first, then seven points along the rim in counterclockwise order,
    // which makes a closed outline of eight corners.
    std::vector<glm::vec2> pts{{0.0f, 0.0f}};
    // For a centre of 90 the angles run 75, 80 and so on to 105. The next sector, centred at 120,
    // starts at 105 as well, so neighbours share an edge and leave no gap between them.
    for (int k = 0; k <= 6; ++k) {
        float a = glm::radians(centre_deg - 15.0f + 5.0f * static_cast<float>(k));
        // The rim is straight between points 5 degrees apart, which lies at most about 0.1 percent
        // of the radius inside the true circle.
        pts.push_back(kWheelRadius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return pts;
}

// Our pictures of what a sector's tag pays.
platform::PrizePicture picture_of(const std::string& tag) {
    using platform::PrizePicture;
    // Tags are matched whole and with their case. "10" counts as diamonds too, and a tag not named
    // here gets the Nothing picture, so a new kind of prize needs its own line.
    if (tag == "Coins") return PrizePicture::Coin;
    if (tag == "Diamonds" || tag == "10") return PrizePicture::Diamond;
    if (tag == "Jewels") return PrizePicture::Gem;
    if (tag == "Gift") return PrizePicture::Gift;
    return PrizePicture::Nothing;
}

// The sectors' colours by turn: a light one, then three dark ones, each far enough from
// its labels' ink to read.
constexpr std::array<glm::vec4, 4> kSectorColours = {{{0.98f, 0.78f, 0.22f, 1},
                                                      {0.14f, 0.38f, 0.74f, 1},
                                                      {0.74f, 0.17f, 0.16f, 1},
                                                      {0.09f, 0.45f, 0.24f, 1}}};

// A kit reward as the card shows it: "500 Coins" is +500 of "Coins", "Gift Box" one gift
// box, "Nothing" nothing.
struct Prize {
    // Zero means that nothing was won; the card then says "No prize" instead of a number.
    int amount = 0;
    std::string what;
    platform::PrizePicture picture = platform::PrizePicture::Nothing;
};
// One index walks over the count, then over the spaces, and what is left is the name. "500 Coins"
// builds 5, 50 and 500, skips the space at index 3 and keeps "Coins" from index 4.
Prize read_prize(const std::string& name) {
    Prize p;
    std::size_t i = 0;
    // The limit ends the loop once the amount has reached 100000, so it is at most 999999 and the
    // multiplication cannot overflow an int.
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && p.amount < 100000)
        p.amount = p.amount * 10 + (name[i++] - '0');
    // Noted before the spaces are skipped, because i also moves past 0 for a name that merely
    // starts with a space.
    const bool counted = i > 0;
    while (i < name.size() && name[i] == ' ') ++i;
    // For a name of digits alone i equals the size, where substr gives an empty string and does
    // not throw.
    p.what = name.substr(i);
    // A name without a count stands for one of the thing, so "Gift Box" gives 1, while "Nothing"
    // and an empty name give 0. A written count is kept as it is.
    if (!counted) p.amount = p.what == "Nothing" || p.what.empty() ? 0 : 1;
    // The search is for part of a word, so "Coin" finds both "1 Coin" and "500 Coins". The first
    // match wins.
    if (p.what.find("Coin") != std::string::npos)
        p.picture = platform::PrizePicture::Coin;
    else if (p.what.find("Diamond") != std::string::npos)
        p.picture = platform::PrizePicture::Diamond;
    else if (p.what.find("Gem") != std::string::npos)
        p.picture = platform::PrizePicture::Gem;
    else if (p.what.find("Gift") != std::string::npos)
        p.picture = platform::PrizePicture::Gift;
    // Has to follow the choice of picture, which searches the reward's own words.
    if (p.amount == 0) p.what = "Better luck next time";
    return p;
}

// Where the face is drawn on the screen, and how large.
constexpr glm::vec2 kFaceCentre{640, 372};
constexpr float kFacePixelsPerUnit = 100.0f;

// Returns the object that turns. Its children are the twelve sectors in order, each with an
// "Artwork" child holding the texts "Coins" and "Prize"; build_reward_wheel_scene looks the labels
// up by these names.
GameObject& build_face(Scene& scene) {
    GameObject& circle = scene.create("Circle");
    circle.add_component<platform::RigidBody>().is_kinematic = true;  // the sectors turn as one
    circle.add_component<platform::Image>();
    auto& face = circle.add_component<platform::WheelFace>();
    face.centre = kFaceCentre;
    face.pixels_per_unit = kFacePixelsPerUnit;
    face.radius = kWheelRadius;
    // Four colours go into twelve sectors exactly three times, so the last sector, a dark one,
    // meets the light first one.
    face.sector_colours = {kSectorColours.begin(), kSectorColours.end()};
    for (int k = 0; k < 12; ++k) {
        GameObject& sector = child(circle, "Sector" + std::to_string(k));
        // Sector 0 is centred at the top and the others follow counterclockwise: sector 3 at 180,
        // on the left, sector 6 at 270, at the bottom, and sector 9 at 360, on the right.
        const float centre = 90.0f + 30.0f * static_cast<float>(k);
        sector.add_component<platform::PolygonCollider2D>().points = wedge(centre);
        // The tags are read by sector number, here and for the picture and label below, so
        // kSectorTags needs at least twelve entries in the order of the face.
        sector.add_component<SectorTag>().tag = kSectorTags[static_cast<std::size_t>(k)];
        const float label_at = 0.5f * kWheelRadius;
        GameObject& art = child(sector, "Artwork");
        // The offset goes on the artwork and not on the sector, whose outline is already measured
        // from the wheel's centre.
        art.transform().set_local_position({label_at * std::cos(glm::radians(centre)),
                                            label_at * std::sin(glm::radians(centre)), 0});
        art.add_component<platform::Image>().sprite =
            platform::prize_sprite(picture_of(kSectorTags[static_cast<std::size_t>(k)]));
        // Dark ink on the light sectors, white on the dark ones.
        const glm::vec4 ink = k % 4 == 0 ? theme::kOnSurface : theme::kOnDark;
        // The award is asked for by the turn that brings sector k under the top pointer: sector 3
        // sits at 180 degrees, and a turn of -90 brings it to 90. Asking award_for keeps the
        // amounts from being written a second time here.
        for (auto [name, words, size] :
             {std::tuple{"Coins",
                         std::to_string(FortuneWheelManager::award_for(-30.0f * static_cast<float>(k))),
                         26},
              std::tuple{"Prize", std::string(kSectorTags[static_cast<std::size_t>(k)]), 18}}) {
            auto& t = plain_text(art, name, words);
            t.font_size = size;
            t.face = platform::Text::Face::Bold;
            t.color = ink;
        }
    }
    // Its sounds sit beside the face: its children are its sectors alone.
    GameObject& sounds = scene.create("WheelSounds");
    auto& ticker = circle.add_component<platform::SectorTicker>();
    ticker.tick = &platform::add_sound(child(sounds, "tick"), "wheel-tick");
    ticker.prize = &platform::add_sound(child(sounds, "prize"), "wheel-prize");
    GameObject& arrow = scene.create("Arrow");  // the fortune wheel's fixed pointer, at the top
    // Just outside the rim: 0.2 units are 20 pixels at kFacePixelsPerUnit.
    arrow.transform().set_position({0, kWheelRadius + 0.2f, 0});
    arrow.add_component<platform::Image>();
    // The second of the pair is the object that must be shown for the pointer to be drawn. The
    // arrow names itself, as it belongs to no variant; build_variant names the variant's root.
    face.pointers.push_back({arrow, arrow});
    return circle;
}

// The angle is counted like the sectors' centres, so 90 gives (0, kPointerRadius) and 270 gives
// (0, -kPointerRadius). The pointer is a child of the variant and not of the circle, so it stays
// put while the face turns.
GameObject& make_pointer(GameObject& variant, std::string name, float screen_deg) {
    GameObject& p = child(variant, std::move(name), false);  // shown when the wheel rests
    const float a = glm::radians(screen_deg);
    p.transform().set_position({kPointerRadius * std::cos(a), kPointerRadius * std::sin(a), 0});
    auto& tip = p.add_component<platform::CircleCollider2D>();
    tip.radius = 0.05f;
    tip.is_trigger = true;
    p.add_component<platform::Image>();
    return p;
}

// Shows the wheel's title on the screen while its variant is the one shown.
class ShowsTitle : public platform::Component {
  public:
    Ref<Text> title;
    std::string words;
    // The variants share one title text, so the one enabled last names the wheel. The text's
    // parent is its chip, which is built hidden and shown from here. Nothing happens while the
    // title refers to no live text.
    void on_enable() override {
        if (Text* t = title.get()) {
            t->text = words;
            if (GameObject* chip = t->game_object().parent()) chip->set_active(true);
        }
    }
};

// The wheel, its face and the title are shared by the variants. The pointers, their rules and the
// gift hang under the variant's own root, so hiding the root hides them together.
GameObject& build_variant(Scene& scene, int index, const Variant& v, FortuneWheelManager& wheel,
                          platform::WheelFace& face, Text& title) {
    GameObject& root = scene.create(element("Games", index));
    auto& shows = root.add_component<ShowsTitle>();
    shows.title = title;
    shows.words = v.title;
    std::vector<Ref<GameObject>> pointers;
    if (v.pointers == Pointers::Single) {
        GameObject& p = make_pointer(root, "Pointer", 90.0f);
        auto& rules = p.add_component<Spin_wheel_1>();
        rules.random_spinwheel = v.random_spinwheel;
        rules.diamonds_Spin_wheel = v.diamonds_Spin_wheel;
        rules.WheelStar = v.WheelStar;
        pointers.emplace_back(p);
    } else if (v.pointers == Pointers::Twin) {
        GameObject& first = make_pointer(root, "Pointer1", 90.0f);
        // string1 is set on the top pointer; the bottom one keeps the component's default.
        first.add_component<PrioritiesWheel>().string1 = true;
        GameObject& second = make_pointer(root, "Pointer2", 270.0f);
        second.add_component<PrioritiesWheel>();
        pointers.emplace_back(first);
        pointers.emplace_back(second);
    }
    // The pointers are drawn while their variant shows, though their tips only touch the
    // face at rest.
    for (const Ref<GameObject>& p : pointers) face.pointers.push_back({p, root});
    // A variant without pointers of its own has nothing to bring out at rest, so it gets no
    // PointerRest.
    if (!pointers.empty()) {
        auto& rest = root.add_component<PointerRest>();
        rest.wheel = wheel;
        // The list is moved away here, so the loop that gives the pointers to the face has to run
        // before this.
        rest.pointers = std::move(pointers);
    }
    if (v.welcome_gift) child(root, "GiveReward").add_component<GiveReward>();
    // Variants leave here hidden. Two shown at once would put their pointers on the same face and
    // overwrite each other's title.
    root.set_active(false);
    return root;
}

}  // namespace

// Writes a static member, so no scene has to exist yet when the choice is made. The number is
// stored as given; the variants built are 0 to kWheelVariantCount - 1.
void set_wheel_variant(int variant) {
    Coins_manager::MiniGamesIndex = variant;
}

void build_reward_wheel_scene(Scene& scene) {
    GameObject& manager_object = scene.create("Coins_manager");
    auto& manager = manager_object.add_component<Coins_manager>();
    auto& try_manager = scene.create("TryManager").add_component<TryManager>();
    try_manager.IntialTries = kWheelTries;
    Ref<TryManager> tries(try_manager);

    GameObject& circle = build_face(scene);

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    GameObject& wheel_object = child(canvas, "FortuneWheelManager");
    auto& wheel = wheel_object.add_component<FortuneWheelManager>();
    wheel.Circle = circle;
    // The face's sectors, in order.
    for (const auto& sector : circle.children()) {
        // This lookup and the two below rely on the names that build_face gives; a name changed
        // there has to change here.
        GameObject& art = *sector->find_child("Artwork");
        // Both lists grow by one entry per sector, so entry k of each belongs to sector k.
        wheel.AwardLabels.emplace_back(*art.find_child("Coins"));
        wheel.TagLabels.emplace_back(*art.find_child("Prize"));
    }
    // The balances, each on a chip with the picture the face shows for it and its name.
    using platform::PrizePicture;
    // The amounts below use the same heights again, -50, -110 and -170, and have to move with
    // these. Chips 54 tall at steps of 60 leave 6 pixels between them.
    constexpr std::array<std::tuple<float, PrizePicture, const char*>, 3> kChips = {{
        {-50, PrizePicture::Coin, "Coins"},
        {-110, PrizePicture::Diamond, "Diamonds"},
        {-170, PrizePicture::Gem, "Gems"}}};
    for (const auto& [y, kind, name] : kChips) {
        backing(canvas, "BalanceChip", {anchor::top_left, {180, y}, {340, 54}}, theme::kHudChip, 27);
        picture(canvas, "BalanceIcon", {anchor::top_left, {40, y}, {44, 44}}).sprite =
            platform::prize_sprite(kind);
        plain_text(canvas, "BalanceName", name, {anchor::top_left, {118, y}, {104, 40}}).font_size =
            theme::kSmallSize;
    }
    // A chip runs from 10 to 350 across. The name takes 66 to 170, the amount 170 to 260 and the
    // change in coins 258 to 342, so a wider amount needs the others moved.
    wheel.CurrentCoinsText =
        plain_text(canvas, "CurrentCoinsText", "0", {anchor::top_left, {215, -50}, {90, 50}});
    wheel.Diamonds = plain_text(canvas, "Diamonds", "0", {anchor::top_left, {215, -110}, {90, 50}});
    wheel.Gems = plain_text(canvas, "Gems", "0", {anchor::top_left, {215, -170}, {90, 50}});
    for (Text* t : {wheel.CurrentCoinsText.get(), wheel.Diamonds.get(), wheel.Gems.get()})
        t->face = platform::Text::Face::Bold;
    // A turn's price or a prize shows beside the coins, on their chip.
    wheel.CoinsDeltaText =
        plain_text(canvas, "CoinsDeltaText", "", {anchor::top_left, {300, -50}, {84, 46}}, false);
    wheel.CoinsDeltaText->color = theme::kAccent;
    wheel.CoinsDeltaText->face = platform::Text::Face::Bold;
    manager.FortuneWheelManager = wheel;

    // The name of the wheel shown, on a chip under the balances.
    GameObject& title_chip =
        backing(canvas, "GameTitle", {anchor::top_left, {180, -245}, {340, 64}}, theme::kHudChip,
                theme::kSmallRadius, false)
            .game_object();
    // Stays empty until a ShowsTitle fills it. It must be a direct child of the chip, because
    // ShowsTitle shows the text's parent.
    Text& title = title_text(title_chip, "Title", "", {anchor::centre, {0, 0}, {320, 56}},
                             theme::kOnHud, 30);
    for (int i = 0; i < kWheelVariantCount; ++i)
        manager.Games.emplace_back(build_variant(scene, i, kVariants[i], wheel,
                                                 *circle.get_component<platform::WheelFace>(), title));

    // The listeners outlive this function, so they capture Refs by value; capturing these locals
    // by reference would leave them dangling.
    Ref<Coins_manager> m(manager);
    Ref<FortuneWheelManager> w(wheel);
    // The screen's own buttons first: the panels opened later are drawn over them.
    // A turn that starts is charged to the stored balance; one the balance as stored now
    // cannot pay for opens the coins panel instead.
    wheel.TurnButton = wheel_button(canvas, "TurnButton", "SPIN",
                                    [m, w] {
                                        m->sync_balances();
                                        // A balance equal to the price is enough: at a price of
                                        // 50, 49 coins open the panel and 50 go on to the wheel.
                                        if (m->coins < m->spin_cost()) {
                                            m->NotEnoughCoins();
                                            return;
                                        }
                                        // The state is compared before and after TurnWheel, and
                                        // only a change from resting to started is charged. A tap
                                        // while the wheel is already turning finds this true and
                                        // costs nothing.
                                        const bool turning = w->_isStarted;
                                        w->TurnWheel();
                                        if (!turning && w->_isStarted) m->TaptoSpin();
                                    },
                                    {anchor::bottom, {0, 80}, {260, 100}});
    // This button and the next two get no action yet: the panels and the Handling they act on are
    // made further down, where their listeners are added.
    Button& open_exchange = wheel_button(canvas, "OpenExchangeCoins", "EXCHANGE", nullptr,
                                         {anchor::bottom_right, {-150, 80}, kHudButton});
    Button& open_free_turn = wheel_button(canvas, "OpenGetFreeTurn", "FREE TURN", nullptr,
                                          {anchor::bottom_right, {-150, 190}, kHudButton});
    Button& back = wheel_button(canvas, "swtich(1)", "BACK", nullptr,
                                {anchor::top_right, {-100, -60}, {160, 80}});

    // The prize-wheel kit and its neighbour report, on a card: its title, what the last
    // collect gave (a picture, "+N" and the prize's name), the report, and the button.
    GameObject& kit_object =
        card(canvas, "PrizeWheelGame", {anchor::left, {180, -110}, {340, 270}}, theme::kSurface);
    auto& kit = kit_object.add_component<platform::PrizeWheelGame>();
    for (const char* name : kKitRewards) kit.rewards.push_back({name});
    auto& report = kit_object.add_component<Example_3Rewards>();
    report._Game = kit;
    Ref<Example_3Rewards> r(report);
    // This listener and the card's own one below receive the same index into kit.rewards.
    kit.reward_collected.add_listener([r](std::int32_t index) { r->CollectReward(index); });
    title_text(kit_object, "KitTitle", "Lucky prize", {anchor::top, {0, -26}, {300, 40}},
               theme::kOnSurface, theme::kHeadingSize - 4);
    auto& won_picture = picture(kit_object, "WonPicture", {anchor::top, {-100, -92}, {72, 72}});
    won_picture.sprite = platform::prize_sprite(platform::PrizePicture::Gift);
    auto& won_amount = title_text(kit_object, "WonAmount", "?", {anchor::top, {40, -76}, {200, 40}},
                                  theme::kOnSurface, theme::kHeadingSize);
    auto& won_name = plain_text(kit_object, "WonName", "Tap COLLECT for a prize",
                                {anchor::top, {40, -114}, {200, 32}});
    won_name.color = theme::kMutedOnSurface;
    won_name.font_size = theme::kSmallSize;
    Ref<Text> result(plain_text(kit_object, "Result", "", {anchor::top, {0, -156}, {320, 40}}));
    result->color = theme::kMutedOnSurface;
    result->font_size = 14;
    report._OnResult.add_listener([result](const std::string& text) { result->text = text; });
    Ref<platform::PrizeWheelGame> k(kit);
    kit.reward_collected.add_listener(
        [k, p = Ref<platform::Image>(won_picture), amount = Ref<Text>(won_amount),
         what = Ref<Text>(won_name)](std::int32_t index) {
            // The card stays as it was when one of its parts is gone or the index lies outside the
            // list, which for the eight rewards here means outside 0 to 7.
            if (!k || !p || !amount || !what || index < 0 ||
                index >= static_cast<std::int32_t>(k->rewards.size()))
                return;
            // Index 3 is "500 Coins" and shows as "+500" above "Coins"; index 4 is "Nothing" and
            // shows as "No prize" above "Better luck next time".
            const Prize prize = read_prize(k->rewards[static_cast<std::size_t>(index)].name);
            p->sprite = platform::prize_sprite(prize.picture);
            amount->text = prize.amount > 0 ? "+" + std::to_string(prize.amount) : "No prize";
            what->text = prize.what;
            // Until the first prize this text is a hint in muted ink; a prize's name gets the full
            // one.
            what->color = theme::kOnSurface;
        });
    // The upper bound is the list's size at the moment of the tap, so a reward added to
    // kKitRewards takes part without a change here.
    wheel_button(
        kit_object, "CollectReward", "COLLECT",
        [k] { k->collect(k->engine().random().range(0, static_cast<int>(k->rewards.size()))); },
        {anchor::bottom, {0, 50}, {220, 70}});

    // The prize panels and the video that buys their prizes.
    auto& video = scene.create("RewardedVideo").add_component<RewardedVideo>();
    // One RewardedVideo serves both prize panels: their WATCH VIDEO buttons call the same method,
    // and it holds the prize button of each.
    Ref<RewardedVideo> v(video);

    // Made before the coins panel, whose EXCHANGE button needs it as the panel to open.
    GameObject& exchange_panel = dim_panel(canvas, "ExchangeCoins");
    auto& exchange = exchange_panel.add_component<ExchangeCoins>();
    message(exchange_panel, "Every diamond is worth 50 coins and every gem 20.");
    exchange.Diamonds =
        plain_text(exchange_panel, "Diamonds", "0", {anchor::centre, {-120, 40}, kBalance});
    exchange.Crystals =
        plain_text(exchange_panel, "Crystals", "0", {anchor::centre, {120, 40}, kBalance});
    exchange.showed_text =
        plain_text(exchange_panel, "showed_text", "", {anchor::centre, {0, -40}, {700, 60}});
    Ref<ExchangeCoins> e(exchange);
    video.ExchnageCoinsButton = panel_button(
        exchange_panel, "ExchnageCoinsButton", "EXCHANGE", -1, [e] { e->onExchange(); }, false);
    panel_button(exchange_panel, "OnShowRewardedVideo", "WATCH VIDEO", 0,
                 [v] { v->OnShowRewardedVideo(); });
    panel_button(exchange_panel, "CloseExchangeCoins", "CLOSE", 1,
                 set_shown(exchange_panel, false));
    open_exchange.add_listener(set_shown(exchange_panel, true));

    // Made before the tries panel, whose FREE TURN button leads here.
    GameObject& free_turn_panel = dim_panel(canvas, "GetFreeTurn");
    Ref<GetFreeTurn> f(free_turn_panel.add_component<GetFreeTurn>());
    message(free_turn_panel, "Watch a video and your tries are back.");
    video.FreeTurnButton = panel_button(
        free_turn_panel, "FreeTurnButton", "FREE TURN", -1.5f, [tries] { tries->ResetTries(); },
        false);
    panel_button(free_turn_panel, "OnShowRewardedVideo", "WATCH VIDEO", -0.5f,
                 [v] { v->OnShowRewardedVideo(); });
    panel_button(free_turn_panel, "LoadScene(1)", "MENU", 0.5f,
                 [f] { f->LoadScene(kMainMenuBuildIndex); });
    panel_button(free_turn_panel, "CloseGetFreeTurn", "CLOSE", 1.5f,
                 set_shown(free_turn_panel, false));
    open_free_turn.add_listener(set_shown(free_turn_panel, true));

    GameObject& tries_panel = dim_panel(canvas, "NotEnoughTries");
    // No button of this scene opens this panel; it is handed to the wheel instead.
    wheel.NotEnoughTries = tries_panel;
    message(tries_panel, "No tries left. Watch a video for a free turn!");
    panel_button(tries_panel, "OpenFreeTurn", "FREE TURN", -0.5f,
                 swap_shown(tries_panel, free_turn_panel));
    panel_button(tries_panel, "CloseNotEnoughTries", "CLOSE", 0.5f, set_shown(tries_panel, false));

    GameObject& coins_panel = dim_panel(canvas, "No_Enough_Coins");
    manager.No_Enough_Coins = coins_panel;
    auto& pop_up = coins_panel.add_component<PopUp>();
    // The inner panel starts hidden and its text empty. PopUp is given both along with the words,
    // so the wording is changed through text_to_show and not in the label.
    GameObject& pop_up_panel =
        placed(child(coins_panel, "pop_up_panel", false), {anchor::centre, {0, 60}, {760, 200}});
    pop_up.pop_up_panel = pop_up_panel;
    pop_up.pop_up_text = plain_text(pop_up_panel, "pop_up_text", "");
    pop_up.text_to_show = "Not enough coins for a spin. Exchange your gems and diamonds!";
    panel_button(coins_panel, "OpenExchange", "EXCHANGE", -0.5f,
                 swap_shown(coins_panel, exchange_panel));
    panel_button(coins_panel, "CloseNo_Enough_Coins", "CLOSE", 0.5f, set_shown(coins_panel, false));

    // The start panel, over everything, and the ways back to the menus.
    GameObject& handling_object = scene.create("Handling");
    auto& handling = handling_object.add_component<Handling>();
    // The last panel added to this canvas, which puts it over the others, and the only one passed
    // true, so the scene opens with it covering the wheel's buttons.
    GameObject& start_panel = dim_panel(canvas, "panel", true);
    handling.panel = start_panel;
    handling.anim = start_panel.add_component<platform::Animator>();
    // The animator is off from the start; Handling keeps the Ref through which it can be switched
    // on.
    handling.anim->set_enabled(false);
    message(start_panel, "Spin the wheel to win coins, gems and diamonds!");
    Ref<Handling> h(handling);
    panel_button(start_panel, "on_go", "GO", -0.5f, [h] { h->on_go(); });
    panel_button(start_panel, "swtichCancel(1)", "CANCEL", 0.5f,
                 [h] { h->swtichCancel(kMainMenuBuildIndex); });
    // Gives the BACK button the action it was built without. It goes through swtich, while the
    // start panel's CANCEL goes through swtichCancel, both with the main menu's index.
    back.add_listener([h] { h->swtich(kMainMenuBuildIndex); });

    // The ads: the facade, and the mini-game interstitial's canvas, below everything until
    // it covers the screen with its loading panel around an interstitial.
    place_ad_facade(scene);
    GameObject& mini_game_ads = scene.create("MiniGamesAds");
    mini_game_ads.add_component<platform::Canvas>();
    auto& interstitial = mini_game_ads.add_component<MiniGamesAds>();
    // A cover and not a group, so that taps stop at it while it shows.
    GameObject& loading = cover(mini_game_ads, "loadingPanal", style::kAdLoadingBackground);
    plain_text(loading, "Message", "Loading...", {anchor::centre, {0, 0}, {400, 80}});
    interstitial.loadingPanal = loading;
}

}  // namespace rr::scenes
