#pragma once
// The game's analytics event writer: events are log lines beginning "Analytics: ".

#include "engine/run_statics.hpp"

#include <optional>
#include <string>

namespace rr {

// A text argument that may be absent ("none"); an absent name where spaces are to be
// replaced is a failure the writer reports on its own line.
using AnalyticsText = std::optional<std::string>;

class CustomAnalytics {
  public:
    static int ConsentValue;  // cache of the stored "ConsentValue", -1 until first read

    static void logLevelStarted(const AnalyticsText& level, const AnalyticsText& levelNo);
    static void logLevelStarted(const AnalyticsText& world, const AnalyticsText& level,
                                const AnalyticsText& levelNo);
    static void logLevelFailed(const AnalyticsText& level, const AnalyticsText& levelNo);
    static void logLevelFailed(const AnalyticsText& world, const AnalyticsText& level,
                               const AnalyticsText& levelNo);
    static void logLevelCompleted(const AnalyticsText& level, const AnalyticsText& levelNo);
    static void logLevelCompleted(const AnalyticsText& world, const AnalyticsText& level,
                                  const AnalyticsText& levelNo);
    static void logNotificationOpened(const AnalyticsText& level);
    static void logDesignEvent(const AnalyticsText& eventName);
    static int getConsentValue();
};

// Put back as the program starts, for every new run.
inline const bool custom_analytics_run_start =
    platform::keep_run_start(CustomAnalytics::ConsentValue);

}  // namespace rr
