#pragma once
// What the screen-layout tests ask of a laid-out screen: the shown objects that take
// touches, whether two rectangles overlap, what covers an object's centre, and that a
// screen's touchables all lie on it, apart and reachable.

#include "engine/game_object.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_touch.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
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

// Each of `shown` lies wholly on the reference screen, is uncovered at its centre and
// overlaps none of the others, nor the banner's strip when the screen has one.
inline void expect_laid_out(const std::vector<const platform::GameObject*>& shown,
                            std::optional<platform::ScreenRect> banner = std::nullopt) {
    const platform::ScreenRect screen{{0, 0}, platform::kReferenceScreen};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const platform::GameObject& o = *shown[i];
        SCOPED_TRACE(o.path());
        const auto r = platform::screen_rect(o);
        ASSERT_TRUE(r);
        EXPECT_GE(r->min.x, screen.min.x);
        EXPECT_GE(r->min.y, screen.min.y);
        EXPECT_LE(r->max().x, screen.max().x);
        EXPECT_LE(r->max().y, screen.max().y);
        EXPECT_TRUE(platform::uncovered(o)) << "covered by " << cover_of(o);
        if (banner) {
            EXPECT_FALSE(overlap(*r, *banner)) << "under the banner";
        }
        for (std::size_t k = i + 1; k < shown.size(); ++k)
            EXPECT_FALSE(overlap(*r, *platform::screen_rect(*shown[k])))
                << "overlaps " << shown[k]->path();
    }
}

}  // namespace rr::testing
