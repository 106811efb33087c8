/*
 * Writes level, notification and design events to the game log and reads the stored consent value.
 * The event methods run their bodies through guarded, which turns a standard exception into an
 * error line instead of passing it to the caller. Inside a body, text lets an absent argument read
 * as nothing while underscored throws on one, so the helper a method picks decides whether a
 * missing name still produces the event.
 */
#include "remote/custom_analytics.hpp"

#include "engine/engine.hpp"
#include "state/consent_keys.hpp"

#include <algorithm>
#include <stdexcept>

namespace rr {

int CustomAnalytics::ConsentValue = -1;

namespace {

void write(const std::string& line) {
    // Without a current engine the line is dropped, so an event may be logged at a time when none
    // is running.
    if (platform::Engine::has_current()) platform::game_log().info(line);
}

// A text as it reads inside a line: an absent one reads as nothing.
const std::string& text(const AnalyticsText& t) {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    return t ? *t : none;
}

// A name with its spaces replaced by "_"; an absent name cannot be.
std::string underscored(const AnalyticsText& name, const char* what) {
    // An absent level ends up as "Analytics: Error in Analytics: level is none"; a present "Forest
    // 2" is logged as "Forest_2".
    if (!name) throw std::invalid_argument(std::string(what) + " is none");
    std::string s = *name;
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

// Runs one event's body: a failure ends it with its own line, and goes no further.
template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        // Lines the body wrote before it threw stay in the log.
        write(std::string("Analytics: Error in Analytics: ") + e.what());
    }
}

}  // namespace

void CustomAnalytics::logLevelStarted(const AnalyticsText& level, const AnalyticsText& levelNo) {
    guarded([&] {
        write("level  " + text(level));
        write("Analytics: level_started" + text(level) + "_" + text(levelNo));
        write("Analytics: logLevelStarted:" + text(level) + ":" + text(levelNo));
    });
}

void CustomAnalytics::logLevelStarted(const AnalyticsText& /*world*/, const AnalyticsText& level,
                                      const AnalyticsText& levelNo) {
    guarded([&] {
        write("Analytics: level_started" + underscored(level, "level") + "_" + text(levelNo));
    });
}

void CustomAnalytics::logLevelFailed(const AnalyticsText& level, const AnalyticsText& levelNo) {
    guarded([&] {
        write("Analytics: level_failed_" + underscored(level, "level") + "_" + text(levelNo));
    });
}

void CustomAnalytics::logLevelFailed(const AnalyticsText& world, const AnalyticsText& level,
                                     const AnalyticsText& levelNo) {
    guarded([&] {
        // Converted before the first write, so an absent level leaves the error line and neither
        // event line.
        std::string l = underscored(level, "level");
        write("Analytics: level_failed_" + l + "_" + text(levelNo));
        write("Analytics: logLevelFailed:" + text(world) + ":" + l + ":" + text(levelNo));
    });
}

void CustomAnalytics::logLevelCompleted(const AnalyticsText& level, const AnalyticsText& levelNo) {
    guarded([&] {
        write("Analytics: level_completed_" + underscored(level, "level") + "_" + text(levelNo));
    });
}

void CustomAnalytics::logLevelCompleted(const AnalyticsText& /*world*/, const AnalyticsText& level,
                                        const AnalyticsText& levelNo) {
    guarded([&] {
        write("Analytics: level_completed_" + underscored(level, "level") + "_" + text(levelNo));
    });
}

void CustomAnalytics::logNotificationOpened(const AnalyticsText& level) {
    guarded([&] {
        // Written ahead of the check, so an absent level leaves this line with an empty name, then
        // the error line.
        write("level  " + text(level));
        // The event needs a name, although its line shows it as given.
        if (!level) throw std::invalid_argument("level is none");
        write("Analytics: Open_" + *level);
    });
}

void CustomAnalytics::logDesignEvent(const AnalyticsText& eventName) {
    guarded([&] { write("Analytics: " + underscored(eventName, "eventName")); });
}

int CustomAnalytics::getConsentValue() {
    if (ConsentValue <= 1) ConsentValue = platform::prefs().get_int(prefkeys::kConsentValue, 0);
    return ConsentValue;
}

}  // namespace rr
