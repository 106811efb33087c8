#pragma once
// What the screen-layout tests ask of a laid-out screen: the shown objects that take
// touches, whether two rectangles overlap, and what covers an object's centre.

#include "engine/game_object.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_touch.hpp"

#include <string>
#include <vector>

namespace rr::testing {

// The shown objects under `o` that take touches: buttons and on-screen controls.
inline void touchables(const platform::GameObject& o,
                       std::vector<const platform::GameObject*>& out) {
    if (!o.active_in_hierarchy()) return;
    if (o.get_component<platform::Button>() || o.get_component<platform::OnScreenControl>())
        out.push_back(&o);
    for (const auto& c : o.children()) touchables(*c, out);
}

inline std::vector<const platform::GameObject*> touchables(const platform::GameObject& o) {
    std::vector<const platform::GameObject*> out;
    touchables(o, out);
    return out;
}

// Where the house banner's picture sits once it shows, over everything of the game: 728 x 90
// at the top centre of the reference screen.
inline constexpr platform::ScreenRect kBannerStrip{{276, 630}, {728, 90}};

inline bool overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

inline std::string cover_of(const platform::GameObject& o) {
    const platform::TouchHit hit = platform::hit_at_centre(o);
    return hit.graphic ? hit.graphic->game_object().path() : "nothing";
}

}  // namespace rr::testing
