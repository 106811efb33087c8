#include "menus/consent_content.hpp"

#include "engine/engine.hpp"
#include "services/device/pictures.hpp"
#include "services/device/web_requests.hpp"
#include "state/cipher/string_cipher.hpp"
#include "state/consent_keys.hpp"
#include "state/game_constants.hpp"

namespace rr::consent {

using platform::engine;
using platform::game_log;

std::string content_path(std::string_view item) {
    auto& e = engine();
    std::string path = e.app().streaming_assets_path();
    path += '/';
    path += e.prefs().get_string(prefkeys::kGameId);
    path += item;
    return path;
}

std::string picture_link(std::string_view item) {
    std::string path = content_path(item);
    if (engine().app().is_android()) return path;
    return "file:///" + path;
}

platform::Sequence load_picture(
    std::string link, platform::Ref<platform::GameObject> target,
    std::function<void(const std::shared_ptr<platform::Sprite>&)> keep) {
    // Decoded by the request service away from the game thread.
    auto request = platform::web_requests(engine()).get_texture(link);
    co_await platform::wait_for(request);
    if (request->result() == platform::WebResult::DataProcessingError) {
        // Something is there but it is no picture we can show: say so, keep the old one.
        game_log().errorf("{} cannot be shown: {}", link, request->error());
        co_return;
    }
    if (!request->succeeded()) {
        game_log().info("filenotfound" + request->error());
        co_return;
    }
    const std::shared_ptr<platform::Texture>& texture = request->texture();
    platform::GameObject* object = target.get();
    if (!object) co_return;  // the target left with its scene while the picture came
    auto* image = object->get_component<platform::Image>();
    if (!image) co_return;
    image->set_enabled(true);
    std::string why;
    auto sprite = platform::make_sprite(texture, platform::whole_texture(*texture), {0.5f, 0.5f},
                                        kPicturePixelsPerUnit, &why);
    if (!sprite) {
        game_log().errorf("{} cannot be shown: {}", link, why);
        co_return;
    }
    image->sprite = sprite;
    if (keep) keep(sprite);
}

platform::Sequence read_privacy_text(std::string path, std::string owner,
                                     std::function<void(std::string)> use) {
    // A plain path: the request service reads it as a file on the desktop and through the
    // platform's request on Android, so both read the whole file the same way. Its worker
    // deciphers it, which takes a few milliseconds; a damaged file or a build whose pass
    // phrase does not match the shipped text fails the request with the reason.
    platform::WebRequestOptions options;
    options.process = [pass = AGameUtils::Cipher_Passwords()](std::string& text) {
        text = EncryptStringSample::StringCipher::Decrypt(text, pass);
    };
    auto request = platform::web_requests(platform::engine()).get_text(path, std::move(options));
    co_await platform::wait_for(request);
    if (request->result() == platform::WebResult::DataProcessingError) {
        game_log().errorf("{}: the privacy text {} cannot be deciphered: {}", owner, path,
                          request->error());
        co_return;
    }
    if (!request->succeeded()) {
        game_log().info("filenotfound");
        game_log().errorf("{}: {}", owner, request->error());
        co_return;
    }
    use(request->text());  // only ever deciphered text
}

}  // namespace rr::consent
