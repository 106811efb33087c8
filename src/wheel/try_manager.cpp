/*
 * Spends tries through a gate: OnSpin shuts it and schedules BoolTrue, which takes the try and
 * opens it again.
 */
#include "wheel/try_manager.hpp"

#include "remote/custom_analytics.hpp"

namespace rr {

void TryManager::awake() {
    on_message("BoolTrue", [this] { BoolTrue(); });
    on_message("ResetTries", [this] { ResetTries(); });
}

void TryManager::start() {
    // Refilled here, so a count put in Tries before start() is lost.
    Tries = IntialTries;
    once = true;
}

void TryManager::OnSpin() {
    if (!once) return;
    once = false;
    invoke("BoolTrue", 1.0);
}

void TryManager::BoolTrue() {
    once = true;
    Tries -= 1;
}

void TryManager::ResetTries() {
    Tries = IntialTries;
    CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

}  // namespace rr
