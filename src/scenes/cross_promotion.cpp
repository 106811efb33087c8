#include "scenes/cross_promotion.hpp"

#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "remote/icon_ads.hpp"
#include "scenes/widgets.hpp"

#include <string>

namespace rr::scenes {

using namespace widgets;
using platform::GameObject;

// The dialogue dims the whole screen and takes every tap on it; the campaign's card sits in
// the middle, its picture above its caption, the close button at its top-right corner.
RemoteValue& add_remote_values(platform::Scene& scene) {
    GameObject& root = scene.create("RemoteValue");
    auto& client = root.add_component<RemoteValue>();

    GameObject& canvas = root.add_child("CPCanvas");
    canvas.add_component<platform::Canvas>().sorting_order = kCrossPromotionCanvasOrder;

    GameObject& dialogue = cover(canvas, "CPDialogue", style::kCrossPromotionDim, false);
    client.CPDialogue = dialogue;

    GameObject& icon_object =
        card(dialogue, "IconAds", {anchor::centre, {0, -25}, {520, 540}}, style::kCrossPromotionCard);
    auto& icon = icon_object.add_component<IconAds>();

    platform::Ref<IconAds> icon_ref(icon);
    auto& picture = face_button(
        icon_object, "CPImage", [icon_ref] { icon_ref->onAdClicked(); },
        {anchor::top, {0, -220}, {380, 380}}, true, style::kPlain);
    icon.CPImage = picture.game_object().get_component<platform::Image>();
    // What a tap on the picture does, on a band across its foot.
    backing(picture.game_object(), "band", {anchor::bottom, {0, 30}, {380, 60}}, theme::kHudChip,
            theme::kSmallRadius);
    mark(placed(child(picture.game_object(), "open"), {anchor::bottom, {0, 30}, {300, 56}}),
         platform::icon::kPlay, "Tap to play", {{0, 0, 0, 0}, true, theme::kOnHud, 0});

    // The caption only shows; the card takes its taps.
    auto& caption = plain_text(icon_object, "CPText", "", {anchor::bottom, {0, 65}, {480, 70}});
    caption.color = style::kInkOnCard;
    icon.CPText = caption;

    icon.CloseCPBtn =
        icon_button(icon_object, "CloseCPBtn", platform::icon::kClose, "", set_shown(dialogue, false),
                    {anchor::top_right, {-44, -44}, {64, 64}}, false, style::kCrossPromotionClose)
            .game_object();
    return client;
}

}  // namespace rr::scenes
