#include "services/cloud/cloud_services.hpp"

#include "services/cloud/remote_config_client.hpp"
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
        // after the services.
        engine.add_poller([svc = s.get(), &engine] {
            if (svc->dependencies && svc->dependencies->settle())
                engine.main_thread().drain([&engine](std::function<void()>& fn) {
                    engine.guarded(nullptr, "main thread", fn);
                });
        });
        return s;
    });
}

}  // namespace rr::platform
