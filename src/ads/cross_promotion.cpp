/*
 * Answers a request for the dialogue with one log line.
 */
#include "ads/cross_promotion.hpp"

#include "platform/engine.hpp"

namespace rr {

void OpenCrossPromotion() {
    platform::game_log().info("ShowCP: the cross-promotion dialogue is not in this build yet");
}

}  // namespace rr
