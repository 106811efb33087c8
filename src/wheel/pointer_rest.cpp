/*
 * Latches the first turn it sees, then switches only those pointers whose active state differs
 * from the one wanted.
 */
#include "wheel/pointer_rest.hpp"

#include "engine/game_object.hpp"
#include "wheel/fortune_wheel_manager.hpp"

namespace rr {

void PointerRest::update() {
    if (!wheel) return;
    if (wheel->_isStarted) turned_ = true;
    const bool shown = turned_ && !wheel->_isStarted;
    for (auto& p : pointers)
        if (p && p->active_self() != shown) p->set_active(shown);
}

}  // namespace rr
