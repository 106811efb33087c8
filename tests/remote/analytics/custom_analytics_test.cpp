/*
 * Calls the static analytics and consent functions and checks the exact log lines or numbers that
 * result. Two tables pair a stored call with the lines it must write. For each row the loop marks
 * the engine's log, runs the call and compares what was logged after the mark, so one row's lines
 * never count for the next. The last test follows one static cached number through a chain of
 * preference changes, where each step depends on the one before.
 */
#include "remote/custom_analytics.hpp"

#include "support/engine_fixture.hpp"

#include <functional>

namespace rr {
namespace {

using testing::TestEngine;

// Copies the text of the entries logged since the last mark(), in order, so that comparing whole
// vectors catches a missing, extra or reordered line.
std::vector<std::string> lines_since_mark(TestEngine& t) {
    std::vector<std::string> out;
    for (auto& l : t.log().since_mark()) out.push_back(l.text);
    return out;
}

// One table row: the name labels a failure through SCOPED_TRACE, and want is the complete output
// of the call, not a selection from it.
struct LineCase {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> want;
};

// The overloads treat spaces differently. With two arguments logLevelStarted keeps "Privacy " as
// it is, while with three "Level One" becomes "Level_One". A world is never altered: "Big Town"
// keeps its space in the second line of logLevelFailed.
TEST(CustomAnalytics, WritesEachEventInItsExactLines) {
    const int level = 3;
    const std::vector<LineCase> cases = {
        {"started keeps the name as given",
         [&] { CustomAnalytics::logLevelStarted("GamePlay_Fail_Level", std::to_string(level)); },
         {"level  GamePlay_Fail_Level", "Analytics: level_startedGamePlay_Fail_Level_3",
          "Analytics: logLevelStarted:GamePlay_Fail_Level:3"}},
        {"menu name keeps its trailing space",
         [] { CustomAnalytics::logLevelStarted("Privacy ", "MainMenu"); },
         {"level  Privacy ", "Analytics: level_startedPrivacy _MainMenu",
          "Analytics: logLevelStarted:Privacy :MainMenu"}},
        {"started with world replaces spaces and drops the world",
         [] { CustomAnalytics::logLevelStarted("Town", "Level One", "1"); },
         {"Analytics: level_startedLevel_One_1"}},
        {"failed",
         [] { CustomAnalytics::logLevelFailed("Level One", "4"); },
         {"Analytics: level_failed_Level_One_4"}},
        {"failed with world writes it in the second line",
         [] { CustomAnalytics::logLevelFailed("Big Town", "Level One", "4"); },
         {"Analytics: level_failed_Level_One_4", "Analytics: logLevelFailed:Big Town:Level_One:4"}},
        {"completed",
         [] { CustomAnalytics::logLevelCompleted("a b c", "9"); },
         {"Analytics: level_completed_a_b_c_9"}},
        {"completed with world",
         [] { CustomAnalytics::logLevelCompleted("W", "Last Level", "10"); },
         {"Analytics: level_completed_Last_Level_10"}},
        {"notification",
         [] { CustomAnalytics::logNotificationOpened("Notification_Opened"); },
         {"level  Notification_Opened", "Analytics: Open_Notification_Opened"}},
        {"design event",
         [] { CustomAnalytics::logDesignEvent("Big Win"); },
         {"Analytics: Big_Win"}},
        {"none values read as nothing",
         [] { CustomAnalytics::logLevelStarted(std::nullopt, std::nullopt); },
         {"level  ", "Analytics: level_started_", "Analytics: logLevelStarted::"}},
        {"none world reads as nothing",
         [] { CustomAnalytics::logLevelFailed(std::nullopt, "L", std::nullopt); },
         {"Analytics: level_failed_L_", "Analytics: logLevelFailed::L:"}},
    };
    // Building the table runs none of its calls; they run in the loop below, while this engine and
    // its log exist.
    TestEngine t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.log().mark();
        c.call();
        EXPECT_EQ(lines_since_mark(t), c.want);
    }
}

// Only a none level or event name ends in the error line; a none world is written as nothing, as
// the table above shows. The notification writes its first line before it reads the name, so that
// line stays in front of the error.
TEST(CustomAnalytics, NoneNameEndsTheEventWithAnErrorLineAfterWhatWasWritten) {
    const std::string err = "Analytics: Error in Analytics: ";
    const std::vector<LineCase> cases = {
        {"design event",
         [] { CustomAnalytics::logDesignEvent(std::nullopt); },
         {err + "eventName is none"}},
        {"failed",
         [] { CustomAnalytics::logLevelFailed(std::nullopt, "2"); },
         {err + "level is none"}},
        {"failed with world",
         [] { CustomAnalytics::logLevelFailed("W", std::nullopt, "2"); },
         {err + "level is none"}},
        {"started with world",
         [] { CustomAnalytics::logLevelStarted("W", std::nullopt, "2"); },
         {err + "level is none"}},
        {"completed",
         [] { CustomAnalytics::logLevelCompleted(std::nullopt, "2"); },
         {err + "level is none"}},
        {"completed with world",
         [] { CustomAnalytics::logLevelCompleted("W", std::nullopt, "2"); },
         {err + "level is none"}},
        {"notification keeps its first line",
         [] { CustomAnalytics::logNotificationOpened(std::nullopt); },
         {"level  ", err + "level is none"}},
    };
    TestEngine t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.log().mark();
        c.call();
        // An exception that left the call would fail the test here, so a match also shows that the
        // error ended inside the analytics code.
        EXPECT_EQ(lines_since_mark(t), c.want);
    }
    // The failure stopped inside the writer; the next event is written as usual.
    t.log().mark();
    CustomAnalytics::logDesignEvent("After");
    EXPECT_EQ(lines_since_mark(t), std::vector<std::string>{"Analytics: After"});
}

// The cached number decides, not the stored one: once 5 is cached, storing 0 goes unnoticed.
TEST(CustomAnalytics, ConsentIsReadAgainOnlyWhileTheCacheIsOneOrLess) {
    TestEngine t;
    auto& prefs = t->prefs();

    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);  // unset
    prefs.set_int("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);  // 0 cached: read again
    prefs.set_int("ConsentValue", 5);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 5);  // 1 cached: read again
    prefs.set_int("ConsentValue", 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 5);  // kept for the run
    EXPECT_EQ(CustomAnalytics::ConsentValue, 5);

    // A value of another kind reads as the default.
    CustomAnalytics::ConsentValue = -1;
    // The cache was put back to -1 first, since a cached 5 would be returned without reading this
    // text. The text "7" gives 0, not 7.
    prefs.set_string("ConsentValue", "7");
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
}

}  // namespace
}  // namespace rr
