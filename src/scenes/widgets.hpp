#pragma once
// The building blocks every screen is made of, each a named child of its parent with its
// place on the 1280 x 720 reference screen: plain objects and groups, covers and cards that
// take every tap on them, texts and pictures that take none, bars, sliders, buttons and the
// touch controls, and the listeners that wire them. The colours they are drawn in are
// gathered at the top, so a new look starts in one place.

#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/icons.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace rr::platform {
class OnScreenControl;
}

namespace rr::scenes::widgets {

namespace anchor = platform::anchor;

// ---------------------------------------------------------------- theme

// The one look of every screen: colours by role, corner radii, font sizes and spacing.
// Text colours are chosen against the colours they sit on with a contrast of at least
// 4.5 : 1 (tests/scenes/screens_look_test.cpp holds every screen to it).
namespace theme {

// Colours by role.
inline constexpr glm::vec4 kPrimary{0.09f, 0.36f, 0.72f, 1};    // the main action
inline constexpr glm::vec4 kSecondary{0.22f, 0.25f, 0.33f, 1};  // other actions
inline constexpr glm::vec4 kSuccess{0.09f, 0.45f, 0.22f, 1};    // go on, buy, yes
inline constexpr glm::vec4 kDanger{0.72f, 0.16f, 0.14f, 1};     // quit, no, fail
inline constexpr glm::vec4 kOnAction{1, 1, 1, 1};               // labels on the above
inline constexpr glm::vec4 kSurface{0.96f, 0.97f, 1.0f, 1};     // cards and panels
inline constexpr glm::vec4 kOnSurface{0.10f, 0.11f, 0.16f, 1};  // text on them
inline constexpr glm::vec4 kMutedOnSurface{0.30f, 0.32f, 0.40f, 1};
inline constexpr glm::vec4 kHudChip{0.06f, 0.08f, 0.12f, 0.88f};  // HUD buttons and readouts
inline constexpr glm::vec4 kOnHud{1, 1, 1, 1};
inline constexpr glm::vec4 kAccent{1.0f, 0.80f, 0.20f, 1};  // coins, highlights
inline constexpr glm::vec4 kOnDark{1, 1, 1, 1};             // text on the backgrounds

// Corner radii, in reference pixels.
inline constexpr float kRadius = 18.0f;
inline constexpr float kSmallRadius = 10.0f;

// Font sizes, in reference pixels.
inline constexpr int kTitleSize = 44;
inline constexpr int kHeadingSize = 32;
inline constexpr int kLabelSize = 26;
inline constexpr int kBodySize = 24;
inline constexpr int kSmallSize = 18;
inline constexpr int kIconSize = 44;

// Spacing: the gap between neighbours and the padding inside a card.
inline constexpr float kGap = 24.0f;
inline constexpr float kPadding = 16.0f;

}  // namespace theme

// How a button looks: its face, the colour of its label and icon, and whether its label
// takes the taps with the face or lets them through to it.
struct ButtonStyle {
    glm::vec4 face = theme::kPrimary;
    bool label_takes_taps = true;
    glm::vec4 ink = theme::kOnAction;
    float radius = theme::kRadius;
};

namespace style {

// Untinted: white, or a picture as it is.
inline constexpr glm::vec4 kPlain{1, 1, 1, 1};
inline constexpr glm::vec4 kBlack{0, 0, 0, 1};

// The menu screens' backgrounds: dark, so white titles read on them.
inline constexpr glm::vec4 kMainMenuBackground{0.07f, 0.12f, 0.24f, 1};
inline constexpr glm::vec4 kGarageBackground{0.10f, 0.10f, 0.14f, 1};
inline constexpr glm::vec4 kShowroomBackground{0.18f, 0.09f, 0.07f, 1};
inline constexpr glm::vec4 kLevelBackground{0.06f, 0.18f, 0.11f, 1};
inline constexpr glm::vec4 kPrivacyBackground{0.05f, 0.05f, 0.08f, 1};
// Behind a "Loading..." while an ad is on its way.
inline constexpr glm::vec4 kAdLoadingBackground{0.05f, 0.07f, 0.12f, 1};

// Over what a panel covers.
inline constexpr glm::vec4 kMenuDim{0, 0, 0, 0.85f};
inline constexpr glm::vec4 kPanelDim{0, 0, 0, 0.7f};      // the mission's and the wheel's panels
inline constexpr glm::vec4 kDialogueDim{0, 0, 0, 0.55f};  // the mission's opening lines
inline constexpr glm::vec4 kCrossPromotionDim{0, 0, 0, 0.75f};

// Cards, and text on them.
inline constexpr glm::vec4 kCrossPromotionCard = theme::kSurface;
inline constexpr glm::vec4 kInkOnCard = theme::kOnSurface;

// Buttons.
inline constexpr ButtonStyle kMenuButton{};
inline constexpr ButtonStyle kWheelButton{theme::kPrimary, false};
inline constexpr ButtonStyle kConsentButton{theme::kPrimary, true};
inline constexpr ButtonStyle kCrossPromotionClose{theme::kSecondary, true};
inline constexpr ButtonStyle kGoButton{theme::kSuccess, true};
inline constexpr ButtonStyle kStopButton{theme::kDanger, true};
inline constexpr ButtonStyle kOtherButton{theme::kSecondary, true};
// The mission's round buttons over the world.
inline constexpr glm::vec4 kHudFace = theme::kHudChip;
inline constexpr ButtonStyle kHudButton{theme::kHudChip, true, theme::kOnHud, 999.0f};

// The race count's digits.
inline constexpr int kCountFontSize = 96;

}  // namespace style

// ---------------------------------------------------------------- objects

// A box of `size` whose centre sits `offset` from the point `at` of the parent.
struct Box {
    glm::vec2 at;
    glm::vec2 offset;
    glm::vec2 size;
};

// The name of element `i` of an array field: "levels[3]".
std::string element(const std::string& field, int i);

// A plain child object, shown or hidden.
platform::GameObject& child(platform::GameObject& parent, std::string name, bool shown = true);

// Puts `o` (or the object of a UI component) in `box` of its parent.
platform::GameObject& placed(platform::GameObject& o, const Box& box);
template <class C>
C& placed(C& component, const Box& box) {
    placed(component.game_object(), box);
    return component;
}

// Fills its parent and draws nothing: the taps go to what it holds or what is below.
platform::GameObject& group(platform::GameObject& parent, std::string name, bool shown = true);

// Fills its parent with a colour and takes every tap that none of its own buttons takes.
platform::GameObject& cover(platform::GameObject& parent, std::string name, glm::vec4 colour,
                            bool shown = true);

// A coloured card in `box`; like a cover, it takes every tap on it.
platform::GameObject& card(platform::GameObject& parent, std::string name, const Box& box,
                           glm::vec4 colour = style::kPlain, bool shown = true);

// ---------------------------------------------------------------- what only shows

// A text that only shows something; the taps go through it. Without a box it takes its
// parent's rectangle. Texts are white unless told: they sit on dark panels and chips.
platform::Text& plain_text(platform::GameObject& parent, std::string name, std::string words,
                           const Box& box, bool shown = true);
platform::Text& plain_text(platform::GameObject& parent, std::string name, std::string words,
                           bool shown = true);

// A picture that only shows something.
platform::Image& picture(platform::GameObject& parent, std::string name, const Box& box,
                         bool shown = true);

// A title in bold.
platform::Text& title_text(platform::GameObject& parent, std::string name, std::string words,
                           const Box& box, glm::vec4 ink = theme::kOnDark,
                           int size = theme::kTitleSize);

// An icon of the icon font (engine/ui/icons.hpp) filling `box`.
platform::Text& icon(platform::GameObject& parent, std::string name, char32_t code, const Box& box,
                     glm::vec4 ink = theme::kOnDark, int size = theme::kIconSize);

// A rounded card that only shows (takes no taps): the panel behind a text, a chip behind
// a readout.
platform::Image& backing(platform::GameObject& parent, std::string name, const Box& box,
                         glm::vec4 colour = theme::kHudChip, float radius = theme::kRadius,
                         bool shown = true);

// A dark card in `box` that only shows: a heading over its text (a look's or a truck's
// figures beside the model), in a group of its own named `name`.
platform::GameObject& info_card(platform::GameObject& parent, std::string name, std::string heading,
                                std::string body, const Box& box, bool shown = true);

// A picture drawn here: a sky fading from `top` to `horizon` over a ground of `ground`
// with a road across it, the backdrop of a picture card.
std::shared_ptr<platform::Texture> painted_scene(std::string name, glm::vec4 top, glm::vec4 horizon,
                                                 glm::vec4 ground);

// A button shown as a picture card: the picture, a large icon over it and its label on a
// band across its foot.
platform::Button& picture_button(platform::GameObject& parent, std::string name,
                                 std::shared_ptr<platform::Texture> picture, char32_t code,
                                 std::string label, std::function<void()> on_click, const Box& box);

// A long text in `box` of `parent` that scrolls: `source` keeps the whole text (and stops
// being drawn), a window of its lines shows at `size` in `ink`, with a scroll bar and
// up/down buttons ("ScrollUp", "ScrollDown") along the right edge.
platform::ScrollText& scroll_text(platform::GameObject& parent, std::string name,
                                  platform::Text& source, const Box& box, int size,
                                  glm::vec4 ink, glm::vec4 bar_colour);

// A picture bar that starts empty.
platform::Image& fill_bar(platform::GameObject& parent, std::string name, const Box& box,
                          bool shown = true);

// ---------------------------------------------------------------- what takes touches

// A slider at its lowest value.
platform::Slider& slider(platform::GameObject& parent, std::string name, float min, float max,
                         const Box& box);

// A button with its label filling its face; `on_click` may be empty for a button wired
// later.
platform::Button& text_button(platform::GameObject& parent, std::string name, std::string label,
                              std::function<void()> on_click, const Box& box, bool shown = true,
                              const ButtonStyle& look = style::kMenuButton);

// A button with an icon and, when `label` is not empty, a label beside it (under it on a
// button taller than wide).
platform::Button& icon_button(platform::GameObject& parent, std::string name, char32_t code,
                              std::string label, std::function<void()> on_click, const Box& box,
                              bool shown = true, const ButtonStyle& look = style::kMenuButton);

// Gives a face (button or touch control) its icon and label, as icon_button draws them.
void mark(platform::GameObject& face, char32_t code, std::string label, const ButtonStyle& look);

// A button that is its face alone: a colour, or the picture put on it later.
platform::Button& face_button(platform::GameObject& parent, std::string name,
                              std::function<void()> on_click, const Box& box, bool shown = true,
                              glm::vec4 face = style::kHudFace);

// Makes `o` a stick or a hold button feeding `axes`: its face takes the touch, and the
// axes reach the game only while nothing covers it.
platform::OnScreenControl& touch_control(platform::GameObject& o, std::vector<std::string> axes);

// ---------------------------------------------------------------- wiring

// Keeps each follower shown exactly while its leader is shown (or, with `same` false,
// while it is hidden): a price that goes with a lock badge, an "owned" tag that replaces
// it. It sits on an object that stays shown.
class ShownWith : public platform::Component {
  public:
    struct Pair {
        platform::Ref<platform::GameObject> follower, leader;
        bool same = true;
    };
    std::vector<Pair> pairs;
    void update() override;
};

// A component that waits switched off until something switches it on (an ad placement
// that a loading overlay brings in).
template <class C>
C& switched_off(platform::GameObject& o) {
    auto& c = o.add_component<C>();
    c.set_enabled(false);
    return c;
}

// A listener that calls `fn` on the component while it lives.
template <class C, class F>
std::function<void()> on(C& component, F fn) {
    return [c = platform::Ref<C>(component), fn] {
        if (C* live = c.get()) fn(*live);
    };
}

// A listener that shows (or hides) an object while it lives.
std::function<void()> set_shown(platform::GameObject& o, bool shown);

// A listener that hides one panel and shows another in its place.
std::function<void()> swap_shown(platform::GameObject& hide, platform::GameObject& show);

}  // namespace rr::scenes::widgets
