#pragma once
// The engine's cloud services: the dependency check, the remote-configuration service and
// push messaging. Made on first use with local defaults (dependencies available, a
// remote-config client with no document and nowhere to keep values, push messaging with
// no sender); the host and tests put their own in. They live as long as the engine, and
// the dependency check is settled once a frame.

#include "services/cloud/dependency_check.hpp"
#include "services/cloud/push_messaging.hpp"
#include "services/cloud/remote_config.hpp"
#include "services/device/background_work.hpp"
#include "engine/main_thread_queue.hpp"
#include "engine/object.hpp"

#include <memory>
#include <utility>

namespace rr::platform {

class Engine;

struct CloudServices {
    std::unique_ptr<RemoteConfig> remote_config;
    std::unique_ptr<PushMessaging> push;
    std::unique_ptr<DependencyCheck> dependencies;  // ends before the others: its workers first
    WorkInHand::Part settling;                      // the checks, listed with the engine's work
};

CloudServices& cloud_services(Engine& engine);

// A completion that may be called on any thread and runs `step(owner, args...)` on the game
// thread, at the engine's next turn through its main-thread queue, while `owner` still
// lives. The arguments are copied across.
template <class C, class F>
auto on_game_thread(MainThreadQueue& queue, Ref<C> owner, F step) {
    return [&queue, owner = std::move(owner), step = std::move(step)](auto... args) {
        queue.post([owner, step, args...] {
            if (C* c = owner.get()) step(*c, args...);
        });
    };
}

}  // namespace rr::platform
