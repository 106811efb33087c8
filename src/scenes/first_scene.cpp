#include "scenes/first_scene.hpp"

#include "menus/ads_consent_first_controller.hpp"
#include "menus/privacy_policy_ui_text.hpp"
#include "platform/ui.hpp"
#include "remote/services_initial.hpp"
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

GameObject& make(GameObject& parent, std::string name) {
    return parent.add_child(std::move(name));
}

platform::Text& make_text(GameObject& parent, std::string name, std::string text) {
    auto& t = make(parent, std::move(name)).add_component<platform::Text>();
    t.text = std::move(text);
    return t;
}

// A button named after the handler it calls.
void make_button(GameObject& parent, const char* handler, std::string label,
                 std::function<void()> on_click) {
    GameObject& o = make(parent, handler);
    o.add_component<Button>().add_listener(std::move(on_click));
    make_text(o, "Label", std::move(label));
}

}  // namespace

void build_first_scene(Scene& scene) {
    GameObject& game_id = scene.create("GameId");
    game_id.add_component<GameId>().gameid = kFirstSceneContentFolder;

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();

    GameObject& splash = make(canvas, "UserSplash");
    splash.add_component<platform::Image>();

    GameObject& untick = make(canvas, "consentad_untickpanel");
    untick.add_component<platform::Image>();
    make_text(untick, "Message",
              "We show advertising to keep Robot Rescue free. Tick the box to allow "
              "personalised ads.");

    GameObject& tick = make(canvas, "consenttad_tickpanel");
    tick.add_component<platform::Image>();  // receives the consent picture
    make_text(tick, "Message", "Thank you. Personalised ads are allowed.");

    GameObject& privacy = make(canvas, "PrivacyPolicy");
    auto& privacy_text = privacy.add_component<Privacy_PolicyUIText>();
    privacy_text.privacyUI.push_back(make_text(privacy, "privacyUI[0]", kPrivacyTextPlaceholder));

    GameObject& controller_object = scene.create("AdsConsentFirstController");
    auto& controller = controller_object.add_component<AdsConsentFirstController>();
    controller.UserSplash = splash;
    controller.consentad_untickpanel = untick;
    controller.consenttad_tickpanel = tick;

    platform::Ref<AdsConsentFirstController> c(controller);
    make_button(untick, "On_tickbutton", "[ ] Allow personalised ads", [c] { c->On_tickbutton(); });
    make_button(untick, "On_withdraw", "Not now", [c] { c->On_withdraw(); });
    make_button(tick, "On_Untickbutton", "[x] Allow personalised ads",
                [c] { c->On_Untickbutton(); });
    make_button(tick, "On_consentokbutton", "OK", [c] { c->On_consentokbutton(); });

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
