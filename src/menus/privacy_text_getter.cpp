/*
 * Answers one scene message by starting two sequences, one deciphering the privacy text into the
 * run-wide string and one fetching the splash picture.
 */
#include "menus/privacy_text_getter.hpp"

#include "engine/engine.hpp"
#include "menus/consent_content.hpp"

namespace rr {

using platform::engine;
using platform::game_log;

void PrivacyTextGetter::awake() {
    on_message("onloadprivacycontent", [this] { onloadprivacycontent(); });
}

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = consent::content_path(consent::kPrivacyText);
    imagePath = consent::content_path(consent::kSplashPicture);
    start_sequence("ReadPrivacyContent", ReadPrivacyContent());
    // Must come before load_picture, which is handed the path here. Off Android the picture is
    // named by a file URL; the text path stays as content_path gave it.
    if (!engine().app().is_android()) imagePath = "file:///" + imagePath;
    start_sequence("LoadSplash",
                   consent::load_picture(
                       imagePath, G_loadingsplash,
                       [this](const std::shared_ptr<platform::Sprite>& s) { tempaddsprite = s; }));
}

platform::Sequence PrivacyTextGetter::ReadPrivacyContent() {
    return consent::read_privacy_text(filePath, "PrivacyTextGetter", [](std::string plain) {
        privacy_Content = std::move(plain);
    });
}

}  // namespace rr
