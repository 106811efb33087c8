/*
 * The links and identity strings are read afresh at each call from the engine's build settings and
 * application object, apart from a few fixed values. Both store links take one path: a prefix from
 * the build settings, plus a percent-encoded name, handed to the application's open_url. The
 * feedback mail goes through the Java bridge instead, and an error there ends as a log line.
 */
#include "state/game_constants.hpp"

#include "engine/engine.hpp"
#include "services/device/java_bridge.hpp"

#include <string_view>

namespace rr {

namespace {

const platform::BuildSettings& build() {
    return platform::engine().build_settings();
}

// Query-safe form of a name appended to a store link (a publisher name may hold spaces
// or '&').
std::string encode_component(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned char so that a byte above 0x7F gives a shift result of 0 to 15; a negative
    // value would index outside hex.
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: '&' is 0x26 and becomes %26, a space becomes %20. A
            // multi-byte UTF-8 character is escaped byte by byte.
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// With an empty name the bare prefix opens (the store's own page); without a prefix in
// the build settings there is no link to open.
void open_store_link(const char* what, const std::string& prefix, const std::string& name) {
    if (prefix.empty()) {
        platform::game_log().errorf(
            "AGameUtils.{}: no store link prefix in the build settings; nothing opened", what);
        return;
    }
    // Only the name is encoded; the prefix has to keep its own ':' and '/' to remain a link.
    platform::engine().app().open_url(prefix + encode_component(name));
}

}  // namespace

std::string GameConstatnts::RateUsURL() {
    return build().rate_us_url;
}
std::string GameConstatnts::MoreGamesURL() {
    return build().more_games_url;
}
std::string GameConstatnts::PrivacyPolicyURL() {
    return build().privacy_policy_url;
}

std::string AGameUtils::PRODUCT_NAME() {
    return {};
}
std::string AGameUtils::PACKAGE_NAME() {
    return platform::engine().app().identifier();
}
std::string AGameUtils::EMAIL_VERSION() {
    return "1.0";
}
std::string AGameUtils::Cipher_Passwords() {
    return build().privacy_pass_phrase;
}
std::string AGameUtils::EMAIL_ID() {
    return {};
}
std::string AGameUtils::MORE_APPS_DN() {
    return build().publisher_name;
}

void AGameUtils::rateUsLink() {
    open_store_link("rateUsLink", build().store_app_prefix, PACKAGE_NAME());
}

void AGameUtils::moreAppsLink() {
    open_store_link("moreAppsLink", build().store_publisher_prefix, MORE_APPS_DN());
}

void AGameUtils::SendFeedbackMail() {
    try {
        auto& bridge = platform::java_bridge();
        platform::JavaClass cls = bridge.find_class("com.vsk.emailcompose.EmailActivity");
        platform::JavaObject activity = bridge.call_static_object(cls, "instance", {});
        // A null instance joins the handler below, so sendEmail is not called on it.
        if (!activity) throw platform::JavaError("EmailActivity.instance returned null");
        bridge.call(activity, "sendEmail",
                    {PRODUCT_NAME(), PACKAGE_NAME(), EMAIL_VERSION(), EMAIL_ID()});
    } catch (const std::exception& e) {
        platform::game_log().errorf("AGameUtils.SendFeedbackMail: {}", e.what());
    }
}

}  // namespace rr
