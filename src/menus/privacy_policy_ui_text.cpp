#include "menus/privacy_policy_ui_text.hpp"

#include "menus/consent_content.hpp"
#include "platform/device/web_requests.hpp"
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
    check = true;
    filePath = consent::content_path(consent::kPrivacyText);
    start_sequence("ReadPrivacyText", ReadPrivacyText());
}

platform::Sequence Privacy_PolicyUIText::ReadPrivacyText() {
    // A plain path: the request service reads it as a file on the desktop and through the
    // platform's request on Android, so both read the whole file the same way.
    auto request = platform::web_requests(engine()).get_text(filePath);
    co_await platform::wait_for(request);
    if (!request->succeeded()) {
        game_log().info("filenotfound");
        game_log().errorf("Privacy_PolicyUIText: {}", request->error());
        co_return;
    }
    auto plain = consent::decipher_privacy_text(request->text(), filePath, "Privacy_PolicyUIText");
    if (!plain) co_return;  // the texts keep what the scene put there
    result = std::move(*plain);
    ShowResult();
}

void Privacy_PolicyUIText::ShowResult() {
    for (auto& ref : privacyUI)
        if (platform::Text* text = ref.get()) text->text = result;
}

}  // namespace rr
