/*
 * Runs a countdown whose length in seconds comes from a remote parameter. start sets the first
 * length and update takes the frame time off it. Once it has run out, it is refilled when
 * interCalled is set, and the parameter is read again then, so a changed value takes effect at the
 * next refill and not in the middle of a count.
 */
#include "remote/remote_value_handler_by_timer.hpp"

#include "engine/engine.hpp"
#include "services/cloud/cloud_services.hpp"
#include "remote/remote_parameters.hpp"

namespace rr {

using platform::engine;
using platform::game_log;

namespace {
constexpr std::int64_t kDefaultCountdown = 60;
}

float remotevaluehandlerbytimer::countdown() const {
    auto value = platform::cloud_services(engine()).remote_config->value(
        remote_parameters::kInterstitialCountdown);
    // An empty text (nothing fetched or registered, as with the cloud services unavailable)
    // would read as 0 and restart the countdown every frame.
    const bool blank = value.as_string().find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank)
        if (auto seconds = value.as_long()) return static_cast<float>(*seconds);
    game_log().errorf(
        "remotevaluehandlerbytimer: \"{}\" reads \"{}\", which is no whole "
        "number; counting the registered {} s",
        remote_parameters::kInterstitialCountdown, value.as_string(), kDefaultCountdown);
    return static_cast<float>(kDefaultCountdown);
}

void remotevaluehandlerbytimer::start() {
    timeRemaining = countdown();
}

void remotevaluehandlerbytimer::update() {
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(engine().delta_time());
        return;
    }
    // Until the flag is set, the spent countdown stays at or below zero and nothing is logged.
    if (!interCalled) return;
    interCalled = false;
    game_log().info(remote_parameters::kInterstitialCountdown);
    timeRemaining = countdown();
    interCalled = true;
}

}  // namespace rr
