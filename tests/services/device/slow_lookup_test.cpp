// Web requests while a name lookup takes its time: curl looks names up on a thread of its
// own, and neither a request's time-out nor the end of the service may wait for it.
//
// This program's own getaddrinfo stands in for a slow name server: names under
// "slow-lookup.test" take kLookup to find nothing; every other name goes to the system's.

#include "services/device/background_work.hpp"
#include "services/device/web_requests.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;
constexpr auto kLookup = 5s;

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) {
    if (node && std::string_view(node).ends_with("slow-lookup.test")) {
        std::this_thread::sleep_for(kLookup);
        return EAI_NONAME;
    }
    using Fn = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto system = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return system(node, service, hints, res);
}

namespace rr::platform {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SlowLookup, ARequestEndsAtItsTimeOutAndNoPollWaitsForTheLookup) {
    WebRequests requests;
    WebRequestOptions options;
    options.timeout_seconds = 0.3;
    auto request = requests.get_text("http://game.slow-lookup.test/config", options);
    const auto began = Clock::now();
    Clock::duration longest_poll{};
    while (!request->is_done() && Clock::now() - began < 2 * kLookup) {
        const auto before = Clock::now();
        requests.poll();
        longest_poll = std::max(longest_poll, Clock::now() - before);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(request->is_done());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_LT(Clock::now() - began, 2s) << "the time-out waited for the lookup";
    EXPECT_LT(longest_poll, 500ms) << "a frame's poll waited for the lookup";
}

TEST(SlowLookup, TheServiceEndsAtOnceWhileALookupRuns) {
    auto requests = std::make_unique<WebRequests>();
    auto request = requests->get_text("http://game.slow-lookup.test/config");
    for (int i = 0; i < 5; ++i) {  // the lookup is under way
        requests->poll();
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(request->is_done());
    const auto before = Clock::now();
    requests.reset();  // the player quits
    EXPECT_LT(Clock::now() - before, 500ms) << "quitting waited for the lookup";
    EXPECT_EQ(request->error(), "Request aborted");
}

}  // namespace
}  // namespace rr::platform
