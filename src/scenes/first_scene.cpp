#include "scenes/first_scene.hpp"

#include "ads/placements.hpp"
#include "menus/ads_consent_first_controller.hpp"
#include "menus/privacy_policy_ui_text.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "remote/services_initial.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/cross_promotion.hpp"
#include "scenes/widgets.hpp"
#include "state/game_id.hpp"

#include <functional>
#include <string>
#include <vector>

namespace rr::scenes {

namespace {

using namespace widgets;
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

// A button named after the handler it calls, at the foot of its consent card, `x` from
// its middle.
void consent_button(GameObject& card, const char* handler, std::string label, float x,
                    std::function<void()> on_click) {
    text_button(card, handler, std::move(label), std::move(on_click),
                {anchor::bottom, {x, 60}, {240, 70}}, true, style::kConsentButton);
}

// The consent cards sit over the splash, whose picture covers the rest of the screen.
GameObject& make_consent_card(GameObject& canvas, const char* name, std::string message) {
    // The ticked card receives the consent picture.
    GameObject& consent = card(canvas, name, {anchor::centre, {0, 40}, {560, 560}});
    plain_text(consent, "Message", std::move(message), {anchor::top, {0, -80}, {480, 120}}).color =
        style::kInkOnCard;
    return consent;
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

    GameObject& splash = cover(canvas, "UserSplash", style::kPlain);

    GameObject& untick = make_consent_card(
        canvas, "consentad_untickpanel",
        "We show advertising to keep Robot Rescue free. Tick the box to allow personalised ads.");
    GameObject& tick = make_consent_card(canvas, "consenttad_tickpanel",
                                         "Thank you. Personalised ads are allowed.");

    // The privacy text runs along the foot of the screen, below the cards.
    GameObject& privacy =
        placed(child(canvas, "PrivacyPolicy"), {anchor::bottom, {0, 60}, {1200, 100}});
    auto& privacy_text = privacy.add_component<Privacy_PolicyUIText>();
    privacy.add_component<PrivacyPolicyAd>();
    backing(privacy, "panel", {anchor::centre, {0, 0}, {1200, 100}}, theme::kHudChip,
            theme::kSmallRadius);
    auto& policy = plain_text(privacy, "privacyUI[0]", kPrivacyTextPlaceholder,
                              {anchor::centre, {0, 0}, {1170, 90}});
    privacy_text.privacyUI.push_back(policy);
    // Three lines of it at a time; the rest scrolls.
    scroll_text(privacy, "privacyScroll", policy, {anchor::centre, {0, 0}, {1180, 96}},
                theme::kSmallSize, theme::kOnHud, theme::kPrimary);

    GameObject& controller_object = scene.create("AdsConsentFirstController");
    auto& controller = controller_object.add_component<AdsConsentFirstController>();
    controller.UserSplash = splash;
    controller.consentad_untickpanel = untick;
    controller.consenttad_tickpanel = tick;

    platform::Ref<AdsConsentFirstController> c(controller);
    consent_button(untick, "On_tickbutton", "[ ] Allow personalised ads", -130,
                   [c] { c->On_tickbutton(); });
    consent_button(untick, "On_withdraw", "Not now", 130, [c] { c->On_withdraw(); });
    consent_button(tick, "On_Untickbutton", "[x] Allow personalised ads", -130,
                   [c] { c->On_Untickbutton(); });
    consent_button(tick, "On_consentokbutton", "OK", 130, [c] { c->On_consentokbutton(); });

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
