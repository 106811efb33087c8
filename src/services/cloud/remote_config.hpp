#pragma once
// The remote-configuration service: named parameters fetched from afar, with registered
// defaults, a fetch / activate cycle and a record of what the last fetch did.
//
// Completions may run on any thread (and some run before the call returns); callers that
// touch the game from them marshal them to the game thread. `apply_settings` and
// `settings` may be called from any thread; everything else belongs to the game thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rr::platform {

struct RemoteConfigSettings {
    std::uint64_t fetch_timeout_ms = 60'000;               // 0: the service's default
    std::uint64_t minimum_fetch_interval_ms = 43'200'000;  // 12 hours between fetches
};

// A default as registered: a switch, a number or a text.
using RemoteDefault = std::variant<bool, double, std::string>;
using RemoteDefaults = std::map<std::string, RemoteDefault>;

// A default in its text form: "true"/"false", numbers in their shortest form ("60").
std::string default_text(const RemoteDefault& value);

enum class RemoteValueSource {
    Static,   // neither fetched nor registered: empty
    Default,  // the registered default
    Remote,   // the activated fetched value
};

// One parameter's active value, readable as text, switch or number.
class RemoteConfigValue {
  public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteValueSource source)
        : text_(std::move(text)), source_(source) {}

    const std::string& as_string() const { return text_; }
    // "true", "1", "yes", "y", "on" and "false", "0", "no", "n", "off", "" in any letter
    // case; anything else is no switch.
    std::optional<bool> as_bool() const;
    // A whole number, also one written as a decimal ("60.0"); an empty text reads 0.
    std::optional<std::int64_t> as_long() const;
    std::optional<double> as_double() const;
    RemoteValueSource source() const { return source_; }

  private:
    std::string text_;
    RemoteValueSource source_ = RemoteValueSource::Static;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Other };

struct FetchInfo {
    LastFetchStatus last_fetch_status = LastFetchStatus::Pending;  // also before any fetch
    FetchFailureReason last_fetch_failure_reason = FetchFailureReason::None;
    std::int64_t fetch_time_ms = 0;          // the last successful fetch, Unix ms; 0: never
    std::int64_t throttled_end_time_ms = 0;  // no fetch is made before this, Unix ms
};

enum class TaskOutcome { Completed, Cancelled, Failed };

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    virtual void apply_settings(RemoteConfigSettings settings, std::function<void()> done) = 0;
    virtual RemoteConfigSettings settings() const = 0;
    // Replaces the registered defaults.
    virtual void set_defaults(RemoteDefaults defaults, std::function<void()> done) = 0;
    // Fetches unless a fetch succeeded less than `cache_expiry` ago (throttled then). The
    // fetched values wait for `activate`.
    virtual void fetch(std::chrono::hours cache_expiry, std::function<void(TaskOutcome)> done) = 0;
    // A fetch under the minimum fetch interval, then activation; `activated` says whether
    // new values became active.
    virtual void fetch_and_activate(std::function<void(TaskOutcome, bool activated)> done) = 0;
    virtual void activate(std::function<void(bool activated)> done) = 0;
    virtual FetchInfo info() const = 0;
    // The activated value, else the registered default, else an empty static value.
    virtual RemoteConfigValue value(std::string_view name) const = 0;
};

// A time as the device writes dates and times, in its local time zone
// ("2026-01-01 00:00:00").
std::string date_time_text(std::int64_t unix_ms);

}  // namespace rr::platform
