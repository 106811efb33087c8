/*
 * Puts the privacy text into the privacyUI fields. start() decides whether to read the text, show
 * the stored result or do nothing; a read runs as a sequence whose callback fills result and calls
 * ShowResult().
 */
#include "menus/privacy_policy_ui_text.hpp"

#include "engine/engine.hpp"
#include "menus/consent_content.hpp"
#include "state/consent_keys.hpp"

namespace rr {

using platform::engine;
using platform::game_log;

void Privacy_PolicyUIText::awake() {
    on_message("PrivacyEnd", [this] { PrivacyEnd(); });
    on_message("OnPrivacyClick", [this] { OnPrivacyClick(); });
}

void Privacy_PolicyUIText::PrivacyEnd() {
    game_log().info("PrivacyEnd");
}

void Privacy_PolicyUIText::start() {
    const platform::Scene* scene = engine().active_scene();
    // Without an active scene this is false, so the text is loaded or shown with no look at the
    // consent.
    const bool first_scene = scene && scene->build_index() == 0;
    if (!first_scene) {
        if (check)
            ShowResult();
        else
            LoadPrivacyText();
        return;
    }
    // On the first scene the text is read only while consent has not been given.
    if (check || engine().prefs().get_int(prefkeys::kConsentAd) != 0) return;
    LoadPrivacyText();
}

void Privacy_PolicyUIText::LoadPrivacyText() {
    // Set before the read runs: check means that a read was begun, not that result is filled.
    check = true;
    filePath = consent::content_path(consent::kPrivacyText);
    start_sequence("ReadPrivacyText", ReadPrivacyText());
}

platform::Sequence Privacy_PolicyUIText::ReadPrivacyText() {
    return consent::read_privacy_text(filePath, "Privacy_PolicyUIText", [this](std::string plain) {
        result = std::move(plain);  // only ever deciphered text
        ShowResult();
    });
}

void Privacy_PolicyUIText::ShowResult() {
    for (auto& ref : privacyUI)
        if (platform::Text* text = ref.get()) text->text = result;
}

}  // namespace rr
