// The one-time opener of the cross-promotion dialogue. It needs no live mission: it touches
// only run-wide state, and the ad manager calls it from whatever scene is open.

#include "engine/engine.hpp"
#include "mission/game_manager.hpp"
#include "remote/remote_value.hpp"

namespace rr {

void GAME_MANAGER::ShowCP() {
    if (once) return;
    once = true;
    auto& log = platform::game_log();
    log.info("CPD!!!!!!!!!");
    RemoteValue* client = RemoteValue::Instance();
    if (platform::GameObject* dialogue = client ? client->CPDialogue.get() : nullptr)
        dialogue->set_active(true);
    else
        log.error("GAME_MANAGER: there is no cross-promotion dialogue to show");
    log.info("CPD0000000");
}

}  // namespace rr
