#pragma once
// The push messaging service: the device's registration token and the messages sent to
// the game, handed to subscribed handlers on the game thread. The host receives them (from
// its console and scripts) and delivers them here.

#include "engine/log.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rr::platform {

struct PushMessage {
    std::string from;                         // the sender
    std::map<std::string, std::string> data;  // in key order
    bool opened_by_tap = false;               // the player opened the game from its notice
};

class PushMessaging {
  public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;
    using Subscription = std::uint64_t;

    // `sender_id`: the sender this game's own messages come from. `log` hears of handlers
    // that fail; it must outlive the service.
    explicit PushMessaging(std::string sender_id = {}, Log* log = nullptr)
        : sender_id_(std::move(sender_id)), log_(log) {}

    // A token handler hears the current token at once, if there is one, and every later one.
    Subscription subscribe_token(TokenHandler handler);
    // A message handler hears the messages that arrive while it is subscribed; one that
    // arrives while nobody listens is dropped with a log line.
    Subscription subscribe_message(MessageHandler handler);
    void unsubscribe_message(Subscription id);
    void unsubscribe_token(Subscription id);

    // Whether a message from `from` is this game's own: its sender, or one of its topics.
    bool is_own_sender(const std::string& from) const;
    const std::string& sender_id() const { return sender_id_; }

    // --- The host's side.
    void receive_token(std::string token);
    void receive_message(PushMessage message);

    std::size_t token_handlers() const { return token_handlers_.size(); }
    std::size_t message_handlers() const { return message_handlers_.size(); }
    std::size_t dropped_messages() const { return dropped_; }

  private:
    template <class H>
    struct Entry {
        Subscription id;
        H handler;
    };
    template <class H, class Arg>
    void deliver(const std::vector<Entry<H>>& to, const Arg& arg, const char* what);

    std::string sender_id_;
    Log* log_;
    std::string token_;
    Subscription next_id_ = 1;
    std::vector<Entry<TokenHandler>> token_handlers_;
    std::vector<Entry<MessageHandler>> message_handlers_;
    std::size_t dropped_ = 0;
};

}  // namespace rr::platform
