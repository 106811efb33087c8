#include "menus/privacy_text_getter.hpp"

#include "menus/consent_content.hpp"
#include "platform/device/web_requests.hpp"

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
    if (!engine().app().is_android()) imagePath = "file:///" + imagePath;
    start_sequence("LoadSplash",
                   consent::load_picture(
                       imagePath, G_loadingsplash,
                       [this](const std::shared_ptr<platform::Sprite>& s) { tempaddsprite = s; }));
}

platform::Sequence PrivacyTextGetter::ReadPrivacyContent() {
    auto request = platform::web_requests(engine()).get_text(filePath);
    co_await platform::wait_for(request);
    if (!request->succeeded()) {
        game_log().info("filenotfound");
        game_log().errorf("PrivacyTextGetter: {}", request->error());
        co_return;
    }
    if (auto plain = consent::decipher_privacy_text(request->text(), filePath, "PrivacyTextGetter"))
        privacy_Content = std::move(*plain);
}

}  // namespace rr
