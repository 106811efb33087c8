#include "scenes/cross_promotion.hpp"

#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "remote/icon_ads.hpp"

#include <string>

namespace rr::scenes {

using platform::GameObject;
namespace anchor = platform::anchor;

namespace {

void lay_out(GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    platform::rect_transform(o).place(anchor, offset, size);
}

}  // namespace

// The dialogue dims the whole screen and takes every tap on it; the campaign's card sits in
// the middle, its picture above its caption, the close button at its top-right corner.
RemoteValue& add_remote_values(platform::Scene& scene) {
    GameObject& root = scene.create("RemoteValue");
    auto& client = root.add_component<RemoteValue>();

    GameObject& canvas = root.add_child("CPCanvas");
    canvas.add_component<platform::Canvas>().sorting_order = kCrossPromotionCanvasOrder;

    GameObject& dialogue = canvas.add_child("CPDialogue");
    dialogue.set_active(false);
    platform::rect_transform(dialogue).stretch();
    dialogue.add_component<platform::Image>().color = {0, 0, 0, 0.75f};
    client.CPDialogue = dialogue;

    GameObject& icon_object = dialogue.add_child("IconAds");
    lay_out(icon_object, anchor::centre, {0, 0}, {520, 580});
    icon_object.add_component<platform::Image>().color = {0.95f, 0.96f, 1.0f, 1};
    auto& icon = icon_object.add_component<IconAds>();

    GameObject& picture = icon_object.add_child("CPImage");
    lay_out(picture, anchor::top, {0, -230}, {400, 400});
    icon.CPImage = picture.add_component<platform::Image>();
    platform::Ref<IconAds> icon_ref(icon);
    picture.add_component<platform::Button>().add_listener([icon_ref] { icon_ref->onAdClicked(); });

    GameObject& caption = icon_object.add_child("CPText");
    lay_out(caption, anchor::bottom, {0, 70}, {480, 80});
    auto& caption_text = caption.add_component<platform::Text>();
    caption_text.color = {0.1f, 0.1f, 0.15f, 1};
    caption_text.raycast_target = false;  // the caption only shows; the card takes its taps
    icon.CPText = caption_text;

    GameObject& close = icon_object.add_child("CloseCPBtn");
    lay_out(close, anchor::top_right, {-44, -44}, {64, 64});
    close.set_active(false);
    close.add_component<platform::Image>().color = {0.2f, 0.2f, 0.25f, 1};
    platform::Ref<GameObject> dialogue_ref(dialogue);
    close.add_component<platform::Button>().add_listener([dialogue_ref] {
        if (GameObject* d = dialogue_ref.get()) d->set_active(false);
    });
    static const std::string kCloseLabel = "X";
    close.add_child("Label").add_component<platform::Text>().text = kCloseLabel;
    icon.CloseCPBtn = close;
    return client;
}

}  // namespace rr::scenes
