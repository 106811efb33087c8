// The host's cloud services over the game's own scenes: the options that choose them, the
// push command, and remote values fetched from a loopback server and kept for a later run.

#include "app/command_line.hpp"
#include "app/host.hpp"
#include "services/cloud/cloud_services.hpp"
#include "scenes/build_list.hpp"

#include "support/loopback_http_server.hpp"
#include "support/pictures.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

namespace rr::app {
namespace {

using rr::testing::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using ::testing::HasSubstr;

class HostCloudTest : public ::testing::Test {
  protected:
    // The host goes first, while the streams it writes to and its data folder still exist.
    ~HostCloudTest() override { host.reset(); }

    Host& start(HostOptions options = {}) {
        // The old host is gone before a new one opens the same data folder, so a second start() in
        // a test plays the part of a later run and finds what the first one kept. The data folder,
        // the assets and quiet are set here, whatever the caller passed.
        host.reset();
        options.data_dir = (dir / "data").string();
        const char* assets = std::getenv("RR_ASSETS");
        options.assets = assets ? assets : "assets";
        options.quiet = true;
        host = std::make_unique<Host>(std::move(options), scenes::game_build_list(), out, err);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is
        // recorded here and the caller still gets the host.
        EXPECT_TRUE(host->start()) << err.str();
        return *host;
    }
    int play(std::string_view script) { return host->run_script(script, "t.play"); }
    // Runs frames until a log line contains `text`, letting the network work in between.
    bool run_until_logged(std::string_view text, double limit = 10.0) {
        // The limit is real time on the steady clock, since the answers come over a socket and not
        // from game time. Text that is logged already returns true without running a frame.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!host->captured().contains(text)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host->frame();
        }
        return true;
    }

    rr::testing::TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<Host> host;
};

TEST_F(HostCloudTest, RemoteValuesComeFromTheGivenServerAndStayForALaterRun) {
    LoopbackHttpServer server;
    // nlohmann reads a list of string-keyed pairs as an object and other lists as an array, so the
    // extra braces make xpromo_campaigns an array that holds one campaign.
    nlohmann::json campaigns = {{"xpromo_campaigns",
                                 {{{"campaign_name", "LOOP01"},
                                   {"store_url", "https://store.example/loop"},
                                   {"promoImage_url", server.url("/loop.jpg")},
                                   {"buttonText", "A game on the loop"}}}}};
    nlohmann::json doc = {{"parameters",
                           {{"KRT517_current_campaign", "LOOP01"},
                            {"KRT517_interstitial_countdown", 30},
                            {"KRT517_xpromo_campaigns", campaigns}}}};
    server.route("/config.json", Answer::ok(doc.dump(), "application/json"));
    server.route("/loop.jpg", Answer::ok(rr::testing::jpeg_bytes(20, 10), "image/jpeg"));

    HostOptions options;
    options.remote_config = server.url("/config.json");
    start(options);
    // The picture's address stands only in the served document, so the picture comes after the
    // values. Waiting here lets the script below open the dialogue with both in place.
    ASSERT_TRUE(run_until_logged("Web")) << "the campaign picture never came";
    EXPECT_EQ(play(R"(
expect log "RemoteValuesgettingItem  :LOOP01"
load GamePlay
call GAME_MANAGER ShowCP
expect active CPDialogue
expect text CPText "A game on the loop"
tap CPImage
expect log "open link: https://store.example/loop"
expect log "CP_Icon_LOOP01_Clicked"
)"),
              0)
        << err.str();
    // One request for the document and one for the picture: showing the dialogue and tapping it
    // fetched neither again.
    EXPECT_EQ(server.requests(), 2);

    // The next run cannot reach the server: it reads the values this run activated.
    HostOptions offline;
    // Nothing listens on this port, so the fetch fails at once, and LOOP01 and 30 can only come
    // from the data folder that the first host left behind.
    offline.remote_config =
        "http://127.0.0.1:" + std::to_string(rr::testing::refused_port()) + "/x";
    start(offline);
    ASSERT_TRUE(run_until_logged("RemoteValuesgettingItem  :"));
    EXPECT_TRUE(host->captured().contains_error("Fetch failed for unknown reason"));
    EXPECT_TRUE(host->captured().contains("RemoteValuesgettingItem  :LOOP01"));
    auto& remote = *platform::cloud_services(host->engine()).remote_config;
    EXPECT_EQ(remote.value("KRT517_interstitial_countdown").as_long(), 30);
}

TEST_F(HostCloudTest, UnavailableCloudServicesStopTheRemoteValuesAndThePushStartUp) {
    HostOptions options;
    options.cloud_available = false;
    start(options);
    EXPECT_EQ(play(R"(
frames 5
expect log "RemoteValue: could not resolve all cloud-services dependencies: Unavailable"
expect log "ServicesInitial: the cloud services will not be used"
expect log "ServicesInitial: could not resolve all cloud-services dependencies: Unavailable"
expect no-log "Setting set"
expect no-log "the cloud services are ready"
mark
push --opened 1000000001 a=https://robotrescue.example/
expect no-log "Received a new message"
expect log "arrived while nothing listens; it is dropped"
)"),
              0)
        << err.str();
    // The one message pushed by the script is counted as well as logged as dropped.
    EXPECT_EQ(platform::cloud_services(host->engine()).push->dropped_messages(), 1u);
}

TEST_F(HostCloudTest, TheRegistrationTokenIsNeverLogged) {
    start();
    EXPECT_EQ(play("frames 5\npush 1000000001 a=b\n"), 0);
    // Without this check the search below would also pass in a run that never received a token.
    EXPECT_TRUE(host->captured().contains("ServicesInitial: received a registration token"));
    const std::regex token("[0-9a-f]{64}");
    for (auto& line : host->captured().lines())
        EXPECT_FALSE(std::regex_search(line.text, token)) << line.text;
}

TEST_F(HostCloudTest, ThePushCommandChecksItsWords) {
    start();
    struct Case {
        const char* line;
        const char* why;
    };
    // Each `why` is only a part of the message. "=x" has an empty key, which is refused just like
    // a word with no "=" at all.
    const Case cases[] = {
        {"push", "usage: push"},
        {"push --opened", "usage: push [--opened] FROM KEY=VALUE..."},
        {"push 1000000001 novalue", "each data item is KEY=VALUE"},
        {"push 1000000001 =x", "each data item is KEY=VALUE"},
        {"push 1000000001 a=1 a=2", "the data key \"a\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied for each row, so that the message of an earlier row cannot satisfy this one.
        err.str("");
        // Exit code 2 marks a usage error. The same host plays all the rows, so a refused command
        // must leave it able to play the next.
        EXPECT_EQ(play(c.line), 2);
        EXPECT_THAT(err.str(), HasSubstr(c.why));
    }
    // An "=" inside quotes belongs to the key; the first bare one splits.
    EXPECT_EQ(play(R"(
frames 3
mark
push --opened 1000000001 "a=b"=https://x.example/?q=1 link="https://y.example/two words"
expect log "open link: https://x.example/?q=1"
expect log "open link: https://y.example/two words"
)"),
              0)
        << err.str();
}

TEST(HostCloudOptions, CloudAndRemoteConfigOptions) {
    CommandLine cli("/shipped");
    std::vector<const char*> args = {"robot-rescue", "--cloud", "unavailable", "--remote-config",
                                     "http://config.example/doc.json"};
    std::ostringstream o, e;
    // parse() gives no value when the program should go on and an exit code when it should end, so
    // even a code of 0 would fail this check.
    ASSERT_FALSE(cli.parse(static_cast<int>(args.size()), args.data(), o, e)) << e.str();
    EXPECT_FALSE(cli.options().cloud_available);
    EXPECT_EQ(cli.options().remote_config, "http://config.example/doc.json");

    // A fresh CommandLine, so that the options parsed above cannot hide a wrong default.
    CommandLine defaults("/shipped");
    std::vector<const char*> none = {"robot-rescue"};
    ASSERT_FALSE(defaults.parse(1, none.data(), o, e));
    EXPECT_TRUE(defaults.options().cloud_available);
    EXPECT_EQ(defaults.options().remote_config, "");

    CommandLine bad("/shipped");
    std::vector<const char*> wrong = {"robot-rescue", "--cloud", "maybe"};
    EXPECT_EQ(bad.parse(3, wrong.data(), o, e), 2);
}

}  // namespace
}  // namespace rr::app
