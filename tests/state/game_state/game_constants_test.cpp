/*
 * Checks that the game's URLs and names are read from the running engine at the time of the call,
 * and that the store links and the feedback mail are put together from them. The getters and
 * actions are static and take no engine, so a test first makes a TestEngine, then fills in its
 * settings, and only then calls them. The Java bridge is reached through global functions rather
 * than the engine, so a test that uses it clears it or puts it back itself.
 */
#include "state/game_constants.hpp"

#include "services/device/java_bridge.hpp"
#include "state/game_id.hpp"
#include "support/engine_fixture.hpp"

namespace rr {
namespace {

using platform::JavaCall;
using platform::Scene;
using testing::TestEngine;

constexpr char kPassPhrase[] = "Q7hF0dT6hY1pW8dK";

// The publisher name holds spaces and an ampersand so that the store-link test can see them
// escaped.
void fill_build_settings(platform::Engine& e) {
    auto& b = e.build_settings();
    b.rate_us_url = "https://store.example/app/robot";
    b.more_games_url = "https://store.example/dev/studio";
    b.privacy_policy_url = "https://studio.example/privacy";
    b.store_app_prefix = "market://details?id=";
    b.store_publisher_prefix = "market://search?q=pub:";
    b.publisher_name = "Robot Games & Co";
    b.privacy_pass_phrase = kPassPhrase;
}

TEST(GameConstants, ValuesComeFromTheRunningEngine) {
    {
        // The inner scope ends this engine before the next one is made. A value cached in a static
        // on first use would survive that and fail the checks at the end.
        TestEngine t;
        fill_build_settings(t.engine());
        t->app().set_identifier("com.example.robot");
        EXPECT_EQ(GameConstatnts::RateUsURL(), "https://store.example/app/robot");
        EXPECT_EQ(GameConstatnts::MoreGamesURL(), "https://store.example/dev/studio");
        EXPECT_EQ(GameConstatnts::PrivacyPolicyURL(), "https://studio.example/privacy");
        EXPECT_EQ(AGameUtils::PACKAGE_NAME(), "com.example.robot");
        EXPECT_EQ(AGameUtils::Cipher_Passwords(), kPassPhrase);
        EXPECT_EQ(AGameUtils::MORE_APPS_DN(), "Robot Games & Co");
        EXPECT_EQ(AGameUtils::EMAIL_VERSION(), "1.0");
        EXPECT_EQ(AGameUtils::PRODUCT_NAME(), "");
        EXPECT_EQ(AGameUtils::EMAIL_ID(), "");
    }
    // A later engine with other settings is not shadowed by the first one's values.
    TestEngine t;
    EXPECT_EQ(GameConstatnts::RateUsURL(), "");
    EXPECT_EQ(AGameUtils::PACKAGE_NAME(), "");
    EXPECT_EQ(AGameUtils::Cipher_Passwords(), "");
}

TEST(GameConstants, StoreLinksAppendTheirNameToThePrefix) {
    struct Case {
        const char* name;
        const char* identifier;
        const char* publisher;
        bool prefixes;
        const char* want_rate;  // nullptr: nothing opened, an error logged
        const char* want_more;
    };
    // An empty name still opens the bare prefix; only an empty prefix stops a link. The name is
    // percent-encoded, so "Robot Games & Co" becomes "Robot%20Games%20%26%20Co", while the prefix
    // keeps its own ':' and '?' as they are.
    const Case cases[] = {
        {"all set", "com.example.robot", "Robot Games & Co", true,
         "market://details?id=com.example.robot", "market://search?q=pub:Robot%20Games%20%26%20Co"},
        {"no application identifier", "", "Studio", true,
         "market://details?id=", "market://search?q=pub:Studio"},
        {"no publisher name", "com.example.robot", "", true,
         "market://details?id=com.example.robot", "market://search?q=pub:"},
        {"no store prefixes", "com.example.robot", "Studio", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        fill_build_settings(t.engine());
        auto& b = t->build_settings();
        b.publisher_name = c.publisher;
        // Both prefixes go together, so the last case expects no URL and two "nothing opened"
        // messages, one for each link.
        if (!c.prefixes) b.store_app_prefix = b.store_publisher_prefix = "";
        t->app().set_identifier(c.identifier);

        AGameUtils::rateUsLink();
        AGameUtils::moreAppsLink();

        std::vector<std::string> want;
        if (c.want_rate) want.push_back(c.want_rate);
        if (c.want_more) want.push_back(c.want_more);
        // The whole list is compared, so the order of the two calls above counts, and so does a
        // URL opened twice.
        EXPECT_EQ(t->app().opened_urls(), want);
        EXPECT_EQ(t.log().count("nothing opened"),
                  (c.want_rate ? 0u : 1u) + (c.want_more ? 0u : 1u));
        // The pass phrase is among the settings filled in, and it must not reach the log whether
        // or not a link opens.
        EXPECT_FALSE(t.logged(kPassPhrase));
    }
}

TEST(GameConstants, FeedbackMailCallsTheComposeActivity) {
    TestEngine t;
    t->app().set_identifier("com.example.robot");
    auto& desktop = platform::desktop_java_bridge();
    // Calls recorded earlier on this shared bridge would otherwise appear in the list compared
    // below.
    desktop.clear();

    AGameUtils::SendFeedbackMail();

    const std::string cls = "com.vsk.emailcompose.EmailActivity";
    // The order matters: the class is looked up first, its static "instance" then gives the
    // activity, and "sendEmail" is called on that object with the package name and version as its
    // middle arguments.
    const std::vector<JavaCall> want = {
        {JavaCall::Kind::FindClass, cls, "", {}},
        {JavaCall::Kind::CallStatic, cls, "instance", {}},
        {JavaCall::Kind::Call, cls, "sendEmail", {"", "com.example.robot", "1.0", ""}},
    };
    EXPECT_EQ(desktop.calls(), want);
    EXPECT_FALSE(t.logged_error(""));
}

// A Java side that refuses: a missing class, or an activity that is not there yet.
class RefusingBridge : public platform::JavaBridge {
  public:
    bool missing_class = false;
    int sends = 0;
    platform::JavaClass find_class(const std::string& name) override {
        if (missing_class) throw platform::JavaError("ClassNotFoundException: " + name);
        return {name};
    }
    platform::JavaObject call_static_object(const platform::JavaClass& cls, const std::string&,
                                            const std::vector<std::string>&) override {
        // The 0 makes this a null object, so the lookup succeeds but there is no activity to call;
        // the test expects "returned null" in the log.
        return {cls.name, 0};
    }
    void call(const platform::JavaObject&, const std::string&,
              const std::vector<std::string>&) override {
        // Counting the calls lets the test show that nothing was sent after either failure.
        ++sends;
    }
};

TEST(GameConstants, FeedbackMailFailureIsLoggedAndGoesNoFurther) {
    for (bool missing_class : {true, false}) {
        SCOPED_TRACE(missing_class ? "missing class" : "null activity");
        TestEngine t;
        RefusingBridge bridge;
        bridge.missing_class = missing_class;
        // `bridge` lives only for this pass of the loop, so the global pointer to it is cleared
        // right after the call, before it can dangle.
        platform::set_java_bridge(&bridge);
        AGameUtils::SendFeedbackMail();
        platform::set_java_bridge(nullptr);
        EXPECT_EQ(bridge.sends, 0);
        EXPECT_TRUE(t.logged_error(missing_class ? "ClassNotFoundException" : "returned null"));
    }
}

TEST(GameIdComponent, LogsAndStoresItsFolderNameOnCreation) {
    for (const char* id : {"RobotRescue", ""}) {
        SCOPED_TRACE(id);
        TestEngine t;
        // The old value shows that the component overwrites what is there, even with an empty id.
        // The "missing" default below tells a stored empty string from an absent key.
        t->prefs().set_string("GameId", "old");
        // `gameid` is set after add_component has returned, so the component must read it later
        // than that; reading it while being added would store the wrong value.
        t.scene_with([&](Scene& s) { s.create("GameId").add_component<GameId>().gameid = id; });
        EXPECT_EQ(t->prefs().get_string("GameId", "missing"), id);
        bool logged = false;
        // The logged line must equal the id exactly, with no prefix or other words around it.
        for (auto& line : t.log().lines()) logged = logged || line.text == id;
        EXPECT_TRUE(logged);
    }
}

}  // namespace
}  // namespace rr
