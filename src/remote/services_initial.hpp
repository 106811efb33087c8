#pragma once
// Connects the game to push messaging for the life of its scene: once the cloud services
// are found usable it listens for the registration token and for messages. A message is
// logged and recorded as received or opened; one that opened the game opens each of its
// data values as a link. Every line it writes is at error level.

#include "services/cloud/dependency_check.hpp"
#include "services/cloud/push_messaging.hpp"
#include "engine/component.hpp"

#include <optional>
#include <string>

namespace rr {

class ServicesInitial : public platform::Component {
  public:
    void start() override;
    void on_destroy() override;

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const platform::PushMessage& message);

  private:
    void dependencies_checked(platform::DependencyStatus status);

    std::optional<platform::PushMessaging::Subscription> token_subscription_;
    std::optional<platform::PushMessaging::Subscription> message_subscription_;
};

}  // namespace rr
