/*
 * On awake, logs gameid and stores it, replacing an earlier scene's value.
 */
#include "state/game_id.hpp"

#include "engine/engine.hpp"
#include "state/consent_keys.hpp"

namespace rr {

void GameId::awake() {
    engine().log().info(gameid);
    engine().prefs().set_string(prefkeys::kGameId, gameid);
}

}  // namespace rr
