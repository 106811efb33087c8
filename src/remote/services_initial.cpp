/*
 * Connects the component to push messaging and handles what arrives. start() requests a dependency
 * check whose completion runs on the game thread; when it reports Available,
 * dependencies_checked() subscribes the token and message handlers, and on_destroy() takes both
 * subscriptions back. The handlers reach the component through a Ref and test it first, so a call
 * that comes after its end does nothing. A link is opened when the message was tapped and
 * is_own_sender() accepts where it came from.
 */
#include "remote/services_initial.hpp"

#include "engine/engine.hpp"
#include "services/cloud/cloud_services.hpp"
#include "remote/custom_analytics.hpp"

#include <exception>

namespace rr {

using platform::engine;
using platform::game_log;

namespace {
// How the log names the collection of a message's data values.
constexpr char kDataValuesTypeName[] = "std::map<std::string, std::string>::values";
}  // namespace

void ServicesInitial::start() {
    game_log().error("ServicesInitial: starting the cloud services (push messages)");
    auto checked = platform::on_game_thread(
        engine().main_thread(), platform::Ref<ServicesInitial>(this),
        [](ServicesInitial& c, platform::DependencyStatus s) { c.dependencies_checked(s); });
    // The completion runs on the check's thread; subscribing waits for the game thread, so
    // it cannot cross this component's destruction.
    platform::cloud_services(engine()).dependencies->check_async(checked);
}

void ServicesInitial::dependencies_checked(platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
        game_log().error("ServicesInitial: the cloud services will not be used");
        game_log().errorf("ServicesInitial: could not resolve all cloud-services dependencies: {}",
                          platform::dependency_status_name(status));
        // Both subscription members stay empty on this path, which on_destroy() reads as nothing
        // to undo.
        return;
    }
    auto& push = *platform::cloud_services(engine()).push;
    platform::Ref<ServicesInitial> self(this);
    token_subscription_ = push.subscribe_token([self](const std::string& token) {
        if (ServicesInitial* c = self.get()) c->OnTokenReceived(token);
    });
    message_subscription_ = push.subscribe_message([self](const platform::PushMessage& m) {
        if (ServicesInitial* c = self.get()) c->OnMessageReceived(m);
    });
    game_log().error("ServicesInitial: the cloud services are ready");
}

void ServicesInitial::on_destroy() {
    // Unsubscribing goes through the engine's services, so once no engine is current there is
    // nothing left to unsubscribe from.
    if (!platform::Engine::has_current()) return;
    auto& push = *platform::cloud_services(engine()).push;
    if (message_subscription_) push.unsubscribe_message(*message_subscription_);
    if (token_subscription_) push.unsubscribe_token(*token_subscription_);
    message_subscription_.reset();
    token_subscription_.reset();
}

void ServicesInitial::OnTokenReceived(const std::string& /*token*/) {
    // The token identifies the device to the messaging service: it stays out of the log.
    game_log().error("ServicesInitial: received a registration token");
}

void ServicesInitial::OnMessageReceived(const platform::PushMessage& message) {
    game_log().error("Received a new message from: " + message.from);
    // Every message is recorded; only the game's own sender may send the player to links.
    const bool own = platform::cloud_services(engine()).push->is_own_sender(message.from);
    // Recording has a try block of its own: if it throws, the data values below are still handled.
    try {
        game_log().error(std::string("Received a new message Data Value: ") + kDataValuesTypeName);
        CustomAnalytics::logNotificationOpened(message.opened_by_tap ? "Notification_Opened"
                                                                     : "Notification_Received");
    } catch (const std::exception& e) {
        game_log().errorf(
            "ServicesInitial: the cloud services cannot be used while handling a "
            "message: {}",
            e.what());
    }
    // One try covers the whole loop, so a throw at the second of three values leaves the third
    // neither logged nor opened.
    try {
        for (const auto& [key, value] : message.data) {
            game_log().error("Received a new message Data Value: " + value);
            // A tapped message from the own sender with two values records "Notification_Opened"
            // once and "Click" twice, the click before its link opens.
            if (message.opened_by_tap && own) {
                CustomAnalytics::logNotificationOpened("Click");
                engine().app().open_url(value);
            }
        }
    } catch (const std::exception&) {
        game_log().error("OnMessageReceived Failed");
    }
    // Logged after the loop and once per message, not per value; an untapped message or one
    // without data had no link to refuse.
    if (!own && message.opened_by_tap && !message.data.empty())
        game_log().errorf(
            "ServicesInitial: \"{}\" is not this game's sender; its links are not opened",
            message.from);
}

}  // namespace rr
