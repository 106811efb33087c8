#include "services/cloud/cloud_services.hpp"

#include "services/cloud/remote_config_client.hpp"
#include "services/device/web_requests.hpp"
#include "engine/engine.hpp"

#include <unordered_map>

namespace rr::platform {

CloudServices& cloud_services(Engine& engine) {
    // The engine owns the services through its poller; this only finds them again. An
    // entry of an engine that is gone has expired, so a new engine at the same address
    // gets new services.
    static std::unordered_map<const Engine*, std::weak_ptr<CloudServices>> services;
    if (auto it = services.find(&engine); it != services.end())
        if (auto s = it->second.lock()) return *s;
    std::erase_if(services, [](const auto& kv) { return kv.second.expired(); });

    auto s = std::make_shared<CloudServices>();
    s->remote_config = std::make_unique<RemoteConfigClient>(
        web_requests(engine), [&engine] { return engine.utc().unix_seconds(); }, engine.log(),
        RemoteConfigClient::Options{});
    s->push = std::make_unique<PushMessaging>(std::string(), &engine.log());
    s->dependencies = std::make_unique<DependencyCheck>(DependencyStatus::Available, &engine.log());
    // A completion may post to the main-thread queue before or after this frame's turn of
    // the queue, depending on the worker; running what it handed back right after the wait
    // makes it land in the same frame in every run.
    engine.add_poller([s, &engine] {
        if (s->dependencies && s->dependencies->settle())
            engine.main_thread().drain([&engine](std::function<void()>& fn) {
                engine.guarded(nullptr, "main thread", fn);
            });
    });
    services[&engine] = s;
    return *s;
}

}  // namespace rr::platform
