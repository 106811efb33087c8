#pragma once
// The building blocks every screen is made of, each a named child of its parent with its
// place on the 1280 x 720 reference screen: plain objects and groups, covers and cards that
// take every tap on them, texts and pictures that take none, bars, sliders, buttons and the
// touch controls, and the listeners that wire them. The colours they are drawn in are
// gathered at the top, so a new look starts in one place.

#include "engine/game_object.hpp"
#include "engine/object.hpp"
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

// ---------------------------------------------------------------- style

// How a button with a label looks: the colour of its face, and whether its label takes
// the taps with the face or lets them through to it.
struct ButtonStyle {
    glm::vec4 face{1, 1, 1, 1};
    bool label_takes_taps = true;
};

namespace style {

// Untinted: white, or a picture as it is.
inline constexpr glm::vec4 kPlain{1, 1, 1, 1};
inline constexpr glm::vec4 kBlack{0, 0, 0, 1};

// The menu screens' backgrounds.
inline constexpr glm::vec4 kMainMenuBackground{0.10f, 0.16f, 0.28f, 1};
inline constexpr glm::vec4 kGarageBackground{0.12f, 0.12f, 0.16f, 1};
inline constexpr glm::vec4 kShowroomBackground{0.18f, 0.10f, 0.08f, 1};
inline constexpr glm::vec4 kLevelBackground{0.08f, 0.20f, 0.12f, 1};
inline constexpr glm::vec4 kPrivacyBackground{0.05f, 0.05f, 0.08f, 1};
// Behind a "Loading..." while an ad is on its way.
inline constexpr glm::vec4 kAdLoadingBackground{0.05f, 0.07f, 0.12f, 1};

// Over what a panel covers.
inline constexpr glm::vec4 kMenuDim{0, 0, 0, 0.85f};
inline constexpr glm::vec4 kPanelDim{0, 0, 0, 0.7f};      // the mission's and the wheel's panels
inline constexpr glm::vec4 kDialogueDim{0, 0, 0, 0.55f};  // the mission's opening lines
inline constexpr glm::vec4 kCrossPromotionDim{0, 0, 0, 0.75f};

// Cards, and text on them.
inline constexpr glm::vec4 kCrossPromotionCard{0.95f, 0.96f, 1.0f, 1};
inline constexpr glm::vec4 kInkOnCard{0.1f, 0.1f, 0.15f, 1};

// Buttons.
inline constexpr ButtonStyle kMenuButton{};
inline constexpr ButtonStyle kWheelButton{kPlain, false};
inline constexpr ButtonStyle kConsentButton{{0.12f, 0.42f, 0.78f, 1}, true};
inline constexpr ButtonStyle kCloseButton{{0.2f, 0.2f, 0.25f, 1}, true};
// The mission's buttons, faces without a label.
inline constexpr glm::vec4 kHudFace{0.12f, 0.42f, 0.78f, 0.9f};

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
// parent's rectangle.
platform::Text& plain_text(platform::GameObject& parent, std::string name, std::string words,
                           const Box& box, bool shown = true);
platform::Text& plain_text(platform::GameObject& parent, std::string name, std::string words,
                           bool shown = true);

// A picture that only shows something.
platform::Image& picture(platform::GameObject& parent, std::string name, const Box& box,
                         bool shown = true);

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

// A button that is its face alone: a colour, or the picture put on it later.
platform::Button& face_button(platform::GameObject& parent, std::string name,
                              std::function<void()> on_click, const Box& box, bool shown = true,
                              glm::vec4 face = style::kHudFace);

// Makes `o` a stick or a hold button feeding `axes`: its face takes the touch, and the
// axes reach the game only while nothing covers it.
platform::OnScreenControl& touch_control(platform::GameObject& o, std::vector<std::string> axes);

// ---------------------------------------------------------------- wiring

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
