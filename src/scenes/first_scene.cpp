#include "scenes/first_scene.hpp"

#include "ads/placements.hpp"
#include "menus/ads_consent_first_controller.hpp"
#include "menus/privacy_policy_ui_text.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "remote/services_initial.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/cross_promotion.hpp"
#include "state/game_id.hpp"

#include <functional>
#include <string>
#include <vector>

namespace rr::scenes {

namespace {

using platform::Button;
using platform::GameObject;
using platform::Scene;

// Calls made by the scene itself when it starts (the picture loaders).
class StartCalls : public platform::Component {
  public:
    std::vector<std::function<void()>> calls;
    void start() override {
        for (auto& call : calls) call();
    }
};

namespace anchor = platform::anchor;

GameObject& make(GameObject& parent, std::string name) {
    return parent.add_child(std::move(name));
}

platform::RectTransform& lay_out(GameObject& o, glm::vec2 anchor, glm::vec2 offset,
                                 glm::vec2 size) {
    return platform::rect_transform(o).place(anchor, offset, size);
}

platform::Text& make_text(GameObject& parent, std::string name, std::string text) {
    auto& t = make(parent, std::move(name)).add_component<platform::Text>();
    t.text = std::move(text);
    return t;
}

// A notice that only shows something: the taps go to what is under it.
platform::Text& make_notice(GameObject& parent, std::string name, std::string text) {
    auto& t = make_text(parent, std::move(name), std::move(text));
    t.raycast_target = false;
    return t;
}

// A button named after the handler it calls, at the foot of its consent card; its label
// fills it and takes its taps with it.
void make_button(GameObject& parent, const char* handler, std::string label, float x,
                 std::function<void()> on_click) {
    GameObject& o = make(parent, handler);
    lay_out(o, anchor::bottom, {x, 60}, {240, 70});
    o.add_component<platform::Image>().color = {0.12f, 0.42f, 0.78f, 1};
    o.add_component<Button>().add_listener(std::move(on_click));
    make_text(o, "Label", std::move(label));
}

// The consent cards sit over the splash, whose picture covers the rest of the screen.
GameObject& make_consent_card(GameObject& canvas, const char* name, std::string message) {
    GameObject& card = make(canvas, name);
    lay_out(card, anchor::centre, {0, 40}, {560, 560});
    card.add_component<platform::Image>();  // the ticked card receives the consent picture
    platform::Text& notice = make_notice(card, "Message", std::move(message));
    notice.color = {0.1f, 0.1f, 0.15f, 1};  // dark on the pale card
    lay_out(notice.game_object(), anchor::top, {0, -80}, {480, 120});
    return card;
}

}  // namespace

void build_first_scene(Scene& scene) {
    // The ad managers come first: the placements below reach them from their first frame.
    place_ad_managers(scene);
    place_ad_facade(scene);

    GameObject& game_id = scene.create("GameId");
    game_id.add_component<GameId>().gameid = kFirstSceneContentFolder;

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    canvas.add_component<AdBanner>();

    GameObject& splash = make(canvas, "UserSplash");
    platform::rect_transform(splash).stretch();
    splash.add_component<platform::Image>();

    GameObject& untick = make_consent_card(
        canvas, "consentad_untickpanel",
        "We show advertising to keep Robot Rescue free. Tick the box to allow personalised ads.");
    GameObject& tick = make_consent_card(canvas, "consenttad_tickpanel",
                                         "Thank you. Personalised ads are allowed.");

    // The privacy text runs along the foot of the screen, below the cards.
    GameObject& privacy = make(canvas, "PrivacyPolicy");
    lay_out(privacy, anchor::bottom, {0, 60}, {1200, 100});
    auto& privacy_text = privacy.add_component<Privacy_PolicyUIText>();
    privacy.add_component<PrivacyPolicyAd>();
    privacy_text.privacyUI.push_back(make_notice(privacy, "privacyUI[0]", kPrivacyTextPlaceholder));

    GameObject& controller_object = scene.create("AdsConsentFirstController");
    auto& controller = controller_object.add_component<AdsConsentFirstController>();
    controller.UserSplash = splash;
    controller.consentad_untickpanel = untick;
    controller.consenttad_tickpanel = tick;

    platform::Ref<AdsConsentFirstController> c(controller);
    make_button(untick, "On_tickbutton", "[ ] Allow personalised ads", -130,
                [c] { c->On_tickbutton(); });
    make_button(untick, "On_withdraw", "Not now", 130, [c] { c->On_withdraw(); });
    make_button(tick, "On_Untickbutton", "[x] Allow personalised ads", -130,
                [c] { c->On_Untickbutton(); });
    make_button(tick, "On_consentokbutton", "OK", 130, [c] { c->On_consentokbutton(); });

    controller_object.add_component<StartCalls>().calls = {
        [c] { c->UserSplashScreen(); },
        [c] { c->Consent2Load(); },
    };

    // The cloud services: remote values with the cross-promotion dialogue (kept across
    // loads), and push messages for as long as this scene lasts.
    add_remote_values(scene);
    scene.create("ServicesInitial").add_component<ServicesInitial>();
}

}  // namespace rr::scenes
