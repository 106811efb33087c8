// A script against a real server on the loopback: the remote values document answers
// after most of a second, while the script's frames run far ahead of real time. In
// lock-step a frame waits for the transfer, so the values are there after `wait 1` on
// every run of the real binary.
//
// RR_GAME names the binary and RR_ASSETS the shipped content.

#include "support/loopback_http_server.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using rr::testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScriptAgainstALoopbackServer, TheAnswerLandsOnEveryRun) {
    ASSERT_FALSE(env("RR_GAME").empty()) << "RR_GAME must name the robot-rescue binary";
    LoopbackHttpServer server;
    const nlohmann::json doc = {{"parameters", {{"KRT517_current_campaign", "LOOP01"}}}};
    server.route("/config.json", Answer::ok(doc.dump(), "application/json").after_ms(700));

    rr::testing::TempDir dir;
    const auto script = dir / "remote.play";
    std::ofstream(script) << "wait 1\nexpect log \"RemoteValuesgettingItem  :LOOP01\"\n";
    constexpr int kRuns = 3;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const auto data = dir / ("data" + std::to_string(run));
        const auto output = dir / "output.txt";
        const std::string command = "'" + env("RR_GAME") + "' --script '" + script.string() +
                                    "' --data-dir '" + data.string() + "' --assets '" +
                                    env("RR_ASSETS") + "' --quiet --ads none --remote-config '" +
                                    server.url("/config.json") + "' > '" + output.string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << read_all(output);
    }
    EXPECT_EQ(server.requests(), kRuns);
}

}  // namespace
