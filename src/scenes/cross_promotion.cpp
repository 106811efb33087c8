#include "scenes/cross_promotion.hpp"

#include "platform/ui.hpp"
#include "remote/icon_ads.hpp"

#include <string>

namespace rr::scenes {

using platform::GameObject;

RemoteValue& add_remote_values(platform::Scene& scene) {
    GameObject& root = scene.create("RemoteValue");
    auto& client = root.add_component<RemoteValue>();

    GameObject& canvas = root.add_child("CPCanvas");
    canvas.add_component<platform::Canvas>().sorting_order = kCrossPromotionCanvasOrder;

    GameObject& dialogue = canvas.add_child("CPDialogue");
    dialogue.set_active(false);
    dialogue.add_component<platform::Image>().color = {0, 0, 0, 0.75f};  // dims the screen
    client.CPDialogue = dialogue;

    GameObject& icon_object = dialogue.add_child("IconAds");
    auto& icon = icon_object.add_component<IconAds>();

    GameObject& picture = icon_object.add_child("CPImage");
    icon.CPImage = picture.add_component<platform::Image>();
    platform::Ref<IconAds> icon_ref(icon);
    picture.add_component<platform::Button>().add_listener([icon_ref] { icon_ref->onAdClicked(); });

    GameObject& caption = icon_object.add_child("CPText");
    icon.CPText = caption.add_component<platform::Text>();

    GameObject& close = icon_object.add_child("CloseCPBtn");
    close.set_active(false);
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
