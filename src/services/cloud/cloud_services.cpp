#include "services/cloud/cloud_services.hpp"

#include "services/cloud/remote_config_client.hpp"
#include "services/device/background_work.hpp"
#include "services/device/web_requests.hpp"
#include "engine/engine.hpp"

#include <memory>

namespace rr::platform {

CloudServices& cloud_services(Engine& engine) {
    return engine.services().get<CloudServices>([&engine] {
        auto s = std::make_unique<CloudServices>();
        s->remote_config = std::make_unique<RemoteConfigClient>(
            web_requests(engine), [&engine] { return engine.utc().unix_seconds(); },
            engine.log(), RemoteConfigClient::Options{});
        s->push = std::make_unique<PushMessaging>(std::string(), &engine.log());
        s->dependencies =
            std::make_unique<DependencyCheck>(DependencyStatus::Available, &engine.log());
        // A completion may post to the main-thread queue before or after this frame's turn
        // of the queue, depending on the worker; running what it handed back right after the
        // wait makes it land in the same frame in every run. The poll ends with the engine,
        // after the services. A frame the host lets go on without waiting leaves it to the
        // engine's WorkInHand, which lists it with the other work.
        auto settle = [svc = s.get(), &engine] {
            if (!svc->dependencies || !svc->dependencies->settle()) return false;
            engine.main_thread().drain([&engine](std::function<void()>& fn) {
                engine.guarded(nullptr, "main thread", fn);
            });
            return true;
        };
        auto in_hand = work_in_hand(engine);
        s->dependencies->hold_while([in_hand] { return in_hand->held(); });
        s->settling = WorkInHand::add(in_hand, settle, [svc = s.get()] {
            if (svc->dependencies) svc->dependencies->drop_waiting();
        });
        engine.add_poller([in_hand, settle] {
            if (!in_hand->held()) settle();
        });
        return s;
    });
}

}  // namespace rr::platform
