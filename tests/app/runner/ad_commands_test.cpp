// The host's ad, application and clock commands against the game's first scene on the
// house ad network, and with --ads none.

#include "test_scenes.hpp"

#include "engine/engine.hpp"
#include "scenes/build_list.hpp"

#include <gmock/gmock.h>

#include <cstdlib>

namespace rr::app::testing {
namespace {

using ::testing::HasSubstr;

class AdCommands : public HostTest {
  protected:
    Host& start_game(AdNetworkChoice ads = AdNetworkChoice::House) {
        HostOptions options;
        const char* assets = std::getenv("RR_ASSETS");
        EXPECT_NE(assets, nullptr) << "RR_ASSETS is not set";
        // The check above does not stop the function, and building a string from a null pointer is
        // undefined, so a missing variable becomes an empty path.
        options.assets = assets ? assets : "";
        options.ads = ads;
        return start(scenes::game_build_list(), options);
    }
};

TEST_F(AdCommands, MistakesAreUsageErrors) {
    struct Case {
        const char* script;
        const char* says;
    };
    // The clock rows cover a missing plus sign, a fraction and a number too large to accept; all
    // three get the same usage line.
    const Case cases[] = {
        {"ads", "usage: ads"},
        {"ads fly", "ads what? fill, latency, close, finish or click"},
        {"ads fill", "usage: ads fill all|none|P"},
        {"ads fill 150", "P is a percentage, 0 to 100"},
        {"ads fill lots", "P must be a number"},
        {"ads latency", "usage: ads latency S"},
        {"ads latency -1", "S must be 0 or more"},
        {"ads close now", "usage: ads close"},
        {"app sleep", "app what? pause or resume"},
        {"clock 5", "usage: clock +S"},
        {"clock +1.5", "usage: clock +S"},
        {"clock +99999999999", "usage: clock +S"},
        {"expect ad video", "expected one of interstitial|rewarded|app-open|none; got video"},
        {"expect banner up", "expected one of shown|hidden|none; got up"},
    };
    start_game();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Cleared for each row, so that only this row's message can match.
        err_.str("");
        EXPECT_EQ(play(c.script), 2);
        EXPECT_THAT(err_.str(), HasSubstr(c.says));
    }
}

TEST_F(AdCommands, ThePlayerClosesTheAdOnScreenAndTheScriptSeesIt) {
    start_game();
    // The app-open ad is not there at the first look but is on screen 1.1 seconds later, with the
    // banner beside it.
    EXPECT_EQ(play("expect ad none\nwait 1.1\nexpect ad app-open\nexpect banner shown\nlook"), 0)
        << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("ad on screen: app-open \"Welcome back to Robot Rescue"));
    EXPECT_THAT(out_.str(), HasSubstr("banner: shown \"More games from Robot Rescue Studio\""));
    // A failed expect gives 1, while a command that makes no sense at this moment, such as
    // finishing an app-open ad, gives 2.
    EXPECT_EQ(play("expect ad none"), 1);
    EXPECT_THAT(err_.str(), HasSubstr("found app-open"));
    EXPECT_EQ(play("ads finish"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("the ad on screen is an app-open ad, not a rewarded video"));
    EXPECT_EQ(play("ads close\nframes 2\nexpect ad none\nexpect log \"Closed app open ad\""), 0)
        << err_.str();
    EXPECT_EQ(play("ads close"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("there is no full-screen ad on screen"));
    // The banner is still there to tap.
    EXPECT_EQ(play("ads click"), 0) << err_.str();
    // Exactly one link: closing the ad opened none, and the click reached the banner.
    EXPECT_THAT(host().engine().app().opened_urls(),
                ::testing::ElementsAre(host().engine().build_settings().more_games_url));
}

TEST_F(AdCommands, TheNetworksSettingsAndTheApplicationsPause) {
    start_game();
    // There is a network to dereference because start_game() picks the house ads by default; with
    // None this pointer is null.
    auto& net = *host().house_ads();
    EXPECT_EQ(play("ads fill 35\nads latency 2.5"), 0) << err_.str();
    // The command takes a percentage and the network keeps a fraction: 35 becomes 0.35.
    EXPECT_DOUBLE_EQ(net.fill_rate(), 0.35);
    EXPECT_DOUBLE_EQ(net.latency(), 2.5);
    EXPECT_EQ(play("ads fill none"), 0);
    EXPECT_EQ(net.fill_rate(), 0.0);
    EXPECT_EQ(play("ads fill all"), 0);
    EXPECT_EQ(net.fill_rate(), 1.0);

    EXPECT_EQ(play("app pause\nexpect log \"AdsPlugin: OnApplicationPause: True\"\napp resume\n"
                   "expect log \"AdsPlugin: OnApplicationResume\""),
              0)
        << err_.str();
    EXPECT_EQ(play("app resume"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("the game is not paused"));
    // The first pause is accepted and the second refused, so the script as a whole ends with 2.
    EXPECT_EQ(play("app pause\napp pause"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("the game is paused already"));
}

TEST_F(AdCommands, TheWallClockMovesWithTheFramesAndOnCommand) {
    start_game();
    // Held by reference, so that each reading below sees the engine's clock as it stands then.
    const auto& utc = host().engine().utc();
    const std::int64_t before = utc.unix_seconds();
    EXPECT_EQ(play("clock +14400"), 0) << err_.str();
    EXPECT_EQ(utc.unix_seconds() - before, 14400);
    EXPECT_EQ(play("frames 60"), 0);
    // Still measured from the first reading: 14400 seconds from the command and one more from 60
    // frames, which makes 14401.
    EXPECT_EQ(utc.unix_seconds() - before, 14401);
}

TEST_F(AdCommands, WithoutAnAdNetworkNothingIsOnScreenAndThereIsNothingToPlayWith) {
    start_game(AdNetworkChoice::None);
    EXPECT_EQ(host().house_ads(), nullptr);
    // Two seconds is longer than the 1.1 after which the house network has its app-open ad on
    // screen, so the ad is missing here and not merely late.
    EXPECT_EQ(play("wait 2\nexpect ad none\nexpect banner none\napp pause\napp resume\nlook"), 0)
        << err_.str();
    EXPECT_THAT(out_.str(), ::testing::Not(HasSubstr("ad on screen")));
    EXPECT_EQ(play("ads close"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("the game runs with --ads none"));
}

}  // namespace
}  // namespace rr::app::testing
