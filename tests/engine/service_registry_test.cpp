// The engine's service registry: one service of a type per engine, made on first use,
// ended in reverse order with the engine, after its scenes and before its own services.

#include "engine/engine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::platform {
namespace {

// A service that says when it ends, through the engine's log and main-thread queue, as
// the real ones do.
template <int N>
struct Service {
    Service(Engine& e, std::vector<std::string>& ended) : engine(e), ended(ended) {}
    ~Service() {
        ended.push_back("service " + std::to_string(N));
        engine.log().info("service " + std::to_string(N) + " ends");
        engine.main_thread().post([] {});
    }
    Engine& engine;
    std::vector<std::string>& ended;
    int uses = 0;
};

template <int N>
Service<N>& service(Engine& e, std::vector<std::string>& ended, int* made = nullptr) {
    return e.services().get<Service<N>>([&] {
        if (made) ++*made;
        return std::make_unique<Service<N>>(e, ended);
    });
}

TEST(ServiceRegistry, MakesOneServiceOfATypePerEngine) {
    std::vector<std::string> ended;
    Engine a, b;
    int made_a = 0, made_b = 0;
    Service<1>& first = service<1>(a, ended, &made_a);
    first.uses = 7;
    EXPECT_EQ(&service<1>(a, ended, &made_a), &first);
    EXPECT_EQ(made_a, 1) << "the factory runs only on first use";
    EXPECT_EQ(a.services().find<Service<1>>(), &first);
    EXPECT_EQ(a.services().find<Service<2>>(), nullptr) << "another type is another service";

    Service<1>& other = service<1>(b, ended, &made_b);
    EXPECT_NE(&other, &first);
    EXPECT_EQ(other.uses, 0);
    EXPECT_EQ(made_b, 1);
    EXPECT_EQ(a.services().size(), 1u);
}

TEST(ServiceRegistry, EndsServicesInReverseOrderAfterTheScenesAndBeforeTheLog) {
    std::vector<std::string> ended;
    CaptureLogSink sink;
    {
        Engine e;
        e.log().add_sink(&sink);
        e.set_real_clock(std::make_unique<ManualRealClock>());
        // A component that still uses a service as its scene unloads with the engine.
        struct User : Component {
            std::vector<std::string>* ended = nullptr;
            void on_destroy() override {
                ended->push_back("component");
                ++service<1>(engine(), *ended).uses;
            }
        };
        BuildList list;
        list.add("Scene", [&](Scene& s) { s.create("user").add_component<User>().ended = &ended; });
        e.set_build_list(std::move(list));
        e.load_scene_now(0);

        service<1>(e, ended);
        // A factory that asks for another service: that one is made, and ends, around it.
        e.services().get<Service<2>>([&] {
            service<3>(e, ended);
            return std::make_unique<Service<2>>(e, ended);
        });
        service<4>(e, ended);
        EXPECT_EQ(e.services().size(), 4u);
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"component", "service 4", "service 2",
                                               "service 3", "service 1"}));
    EXPECT_TRUE(sink.contains("service 1 ends")) << "the log outlives the services";
}

TEST(ServiceRegistry, ANewEngineAtTheSameAddressGetsFreshServices) {
    std::vector<std::string> ended;
    std::optional<Engine> slot;
    int made = 0;
    slot.emplace();
    Engine* first = &*slot;
    service<1>(*slot, ended, &made).uses = 5;
    slot.reset();
    EXPECT_EQ(ended, std::vector<std::string>{"service 1"});

    slot.emplace();
    ASSERT_EQ(&*slot, first);
    EXPECT_EQ(slot->services().find<Service<1>>(), nullptr);
    EXPECT_EQ(service<1>(*slot, ended, &made).uses, 0);
    EXPECT_EQ(made, 2);
}

TEST(ServiceRegistry, AFailedFactoryLeavesNothingAndOneAskingForItselfIsRefused) {
    std::vector<std::string> ended;
    Engine e;
    EXPECT_THROW(e.services().get<Service<1>>(
                     []() -> std::unique_ptr<Service<1>> { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(e.services().find<Service<1>>(), nullptr);
    int made = 0;
    service<1>(e, ended, &made);
    EXPECT_EQ(made, 1) << "a later use tries again";

    EXPECT_THROW(e.services().get<Service<2>>([&] {
        service<2>(e, ended);
        return std::make_unique<Service<2>>(e, ended);
    }),
                 std::logic_error);
    EXPECT_EQ(e.services().find<Service<2>>(), nullptr);
    EXPECT_THROW(e.services().get<Service<3>>([] { return std::unique_ptr<Service<3>>(); }),
                 std::logic_error);
    EXPECT_EQ(e.services().size(), 1u);
}

}  // namespace
}  // namespace rr::platform
