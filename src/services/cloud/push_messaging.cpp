/*
 * Passes push tokens and messages on to subscribed handlers. The two kinds differ in memory: the
 * last token is kept and given to later subscribers, while a message that finds no handler is
 * counted and dropped.
 */
#include "services/cloud/push_messaging.hpp"

#include <algorithm>
#include <exception>

namespace rr::platform {

namespace {
constexpr char kTopicPrefix[] = "/topics/";
}

// Because of the copy, a handler removed during a delivery is still called in that round, and one
// added is not. Each call has its own try, so a throwing handler does not stop those after it.
template <class H, class Arg>
void PushMessaging::deliver(const std::vector<Entry<H>>& to, const Arg& arg, const char* what) {
    // A handler may subscribe or unsubscribe: go through a copy.
    auto handlers = to;
    for (auto& e : handlers) {
        try {
            e.handler(arg);
        } catch (const std::exception& ex) {
            if (log_) log_->errorf("push messaging: a {} handler failed: {}", what, ex.what());
        } catch (...) {
            if (log_) log_->errorf("push messaging: a {} handler failed", what);
        }
    }
}

PushMessaging::Subscription PushMessaging::subscribe_token(TokenHandler handler) {
    // An empty handler still uses up an id, which then matches no entry, so unsubscribing it does
    // nothing.
    Subscription id = next_id_++;
    if (!handler) return id;
    token_handlers_.push_back({id, handler});
    // Only the new handler hears the known token, and it does so before this call has returned its
    // id.
    if (!token_.empty()) deliver(std::vector<Entry<TokenHandler>>{{id, handler}}, token_, "token");
    return id;
}

PushMessaging::Subscription PushMessaging::subscribe_message(MessageHandler handler) {
    Subscription id = next_id_++;
    if (!handler) return id;
    message_handlers_.push_back({id, handler});
    return id;
}

void PushMessaging::unsubscribe_message(Subscription id) {
    std::erase_if(message_handlers_, [id](const auto& e) { return e.id == id; });
}

void PushMessaging::unsubscribe_token(Subscription id) {
    std::erase_if(token_handlers_, [id](const auto& e) { return e.id == id; });
}

bool PushMessaging::is_own_sender(const std::string& from) const {
    if (!sender_id_.empty() && from == sender_id_) return true;
    // The prefix has 8 characters and sizeof counts the closing zero as a ninth, so a topic name
    // must follow: "/topics/" fails, "/topics/a" passes.
    return from.size() > sizeof kTopicPrefix - 1 && from.starts_with(kTopicPrefix);
}

void PushMessaging::receive_token(std::string token) {
    // Stored before delivery, so that a handler subscribed from within another one gets the new
    // token at once.
    token_ = std::move(token);
    deliver(token_handlers_, token_, "token");
}

void PushMessaging::receive_message(PushMessage message) {
    if (message_handlers_.empty()) {
        // Handled later, a message would open its links long after the player's tap.
        ++dropped_;
        if (log_)
            log_->infof(
                "push messaging: a message from \"{}\" arrived while nothing listens; "
                "it is dropped",
                message.from);
        return;
    }
    deliver(message_handlers_, message, "message");
}

}  // namespace rr::platform
