/*
 * Shows a timed splash and then loads the main menu, while button handlers switch between two
 * consent panels and store the answer as 1 or 0 in the preferences. The timing lives in one
 * sequence, started by start() and again when consent is confirmed. Panels are reached through a
 * helper that logs an unset reference and carries on, so a missing panel does not stop the scene
 * change.
 */
#include "menus/ads_consent_first_controller.hpp"

#include "engine/engine.hpp"
#include "menus/consent_content.hpp"
#include "state/consent_keys.hpp"

namespace rr {

using platform::engine;
using platform::game_log;
using platform::prefs;

namespace {
constexpr double kSplashSeconds = 6.0;
constexpr int kMainMenuBuildIndex = 1;
}  // namespace

// Gives the object or null; the name is passed in only so that the log can say which reference is
// unset.
platform::GameObject* AdsConsentFirstController::field(
    const platform::Ref<platform::GameObject>& ref, const char* name) const {
    if (platform::GameObject* o = ref.get()) return o;
    game_log().errorf("AdsConsentFirstController: {} is not set", name);
    return nullptr;
}

void AdsConsentFirstController::show(const platform::Ref<platform::GameObject>& ref,
                                     const char* name, bool shown) const {
    if (platform::GameObject* o = field(ref, name)) o->set_active(shown);
}

void AdsConsentFirstController::awake() {
    // By name as well, for scene controls and the console.
    on_message("On_tickbutton", [this] { On_tickbutton(); });
    on_message("On_Untickbutton", [this] { On_Untickbutton(); });
    on_message("On_consentokbutton", [this] { On_consentokbutton(); });
    on_message("On_withdraw", [this] { On_withdraw(); });
    on_message("On_consentokMainbutton", [this] { On_consentokMainbutton(); });
    on_message("Consent2Load", [this] { Consent2Load(); });
    on_message("UserSplashScreen", [this] { UserSplashScreen(); });
}

void AdsConsentFirstController::start() {
    show(consentad_untickpanel, "consentad_untickpanel", false);
    start_sequence("SplashAndLeave", SplashAndLeave());
}

platform::Sequence AdsConsentFirstController::SplashAndLeave() {
    // The panels are hidden here too, because the sequence also runs after a button press, when
    // one of them may be open.
    show(UserSplash, "UserSplash", true);
    show(consentad_untickpanel, "consentad_untickpanel", false);
    show(consenttad_tickpanel, "consenttad_tickpanel", false);
    co_await platform::wait_seconds(kSplashSeconds);
    engine().load_scene(kMainMenuBuildIndex);
}

void AdsConsentFirstController::On_tickbutton() {
    show(consenttad_tickpanel, "consenttad_tickpanel", true);
    show(consentad_untickpanel, "consentad_untickpanel", false);
}

void AdsConsentFirstController::On_Untickbutton() {
    show(consenttad_tickpanel, "consenttad_tickpanel", false);
    show(consentad_untickpanel, "consentad_untickpanel", true);
}

void AdsConsentFirstController::On_consentokbutton() {
    show(UserSplash, "UserSplash", true);
    show(consentad_untickpanel, "consentad_untickpanel", false);
    show(consenttad_tickpanel, "consenttad_tickpanel", false);
    // The answer is stored before the sequence starts, so it is already in the preferences when
    // the scene changes.
    prefs().set_int(prefkeys::kConsentAd, 1);
    start_sequence("SplashAndLeave", SplashAndLeave());
}

void AdsConsentFirstController::On_withdraw() {
    prefs().set_int(prefkeys::kConsentAd, 0);
}

// Stores the same answer as On_consentokbutton() but leaves the panels and the splash as they are.
void AdsConsentFirstController::On_consentokMainbutton() {
    prefs().set_int(prefkeys::kConsentAd, 1);
}

void AdsConsentFirstController::Consent2Load() {
    imagePath2 = consent::picture_link(consent::kConsentPicture);
    // load_picture() takes the link by value, so the other loader can overwrite imagePath2 while
    // this request is still running. The empty callback means nobody else is handed the sprite.
    start_sequence("Consent2Load", consent::load_picture(imagePath2, consenttad_tickpanel, {}));
}

void AdsConsentFirstController::UserSplashScreen() {
    imagePath2 = consent::picture_link(consent::kSplashPicture);
    start_sequence("UserSplashScreen", consent::load_picture(imagePath2, UserSplash, {}));
}

}  // namespace rr
