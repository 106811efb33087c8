#pragma once
// The game's remote-configuration client: fetches the parameter document (an http or https
// link, a file:/// link or a plain path) through the web requests, keeps the activated
// values in the data folder, and throttles: no fetch sooner than the minimum interval after
// a successful one, and none for a while after the server answers 429.

#include "services/cloud/activated_values_cache.hpp"
#include "services/cloud/remote_config.hpp"
#include "services/device/web_requests.hpp"
#include "engine/log.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rr::platform {

class RemoteConfigClient final : public RemoteConfig {
  public:
    // How long fetching stops after a 429 answer.
    static constexpr std::int64_t kThrottleAfterTooManyRequestsMs = 60'000;
    // The fetch time-out when the settings give 0.
    static constexpr std::uint64_t kDefaultFetchTimeoutMs = 60'000;

    // Runs `work` away from the game thread, then `done` on it.
    using Background = std::function<void(std::function<void()> work, std::function<void()> done)>;

    struct Options {
        std::string document;              // where the parameter document is; empty: nowhere
        std::filesystem::path cache_file;  // where activated values are kept; empty: nowhere
        // Where the activated values are written to the cache file; none: at once, on the
        // game thread. (The document is always read on the web requests' worker.)
        Background background;
    };

    // The wall clock, in Unix seconds.
    using UnixClock = std::function<std::int64_t()>;

    // `web` and `log` must outlive the client. The activated values of the cache file, if
    // any, are active from the start.
    RemoteConfigClient(WebRequests& web, UnixClock clock, Log& log, Options options);
    ~RemoteConfigClient() override;

    void apply_settings(RemoteConfigSettings settings, std::function<void()> done) override;
    RemoteConfigSettings settings() const override;
    void set_defaults(RemoteDefaults defaults, std::function<void()> done) override;
    void fetch(std::chrono::hours cache_expiry, std::function<void(TaskOutcome)> done) override;
    void fetch_and_activate(std::function<void(TaskOutcome, bool)> done) override;
    void activate(std::function<void(bool)> done) override;
    FetchInfo info() const override { return info_; }
    RemoteConfigValue value(std::string_view name) const override;

    const Options& options() const { return options_; }

  private:
    void fetch_within(std::int64_t interval_ms, std::function<void(TaskOutcome)> done);
    void fail(FetchFailureReason reason);
    struct Parsed;
    void finish(const WebRequest& request, Parsed& parsed);
    void complete(TaskOutcome outcome);
    bool activate_now();
    std::int64_t now_ms() const;
    std::string shown_document() const;  // the document's link as the log shows it

    WebRequests& web_;
    UnixClock clock_;
    Log& log_;
    Options options_;
    std::optional<ActivatedValuesCache> cache_;

    mutable std::mutex settings_mutex_;  // settings may be applied from any thread
    RemoteConfigSettings settings_;

    std::map<std::string, std::string, std::less<>> defaults_;
    std::map<std::string, std::string, std::less<>> active_;
    std::optional<ActivatedValues> fetched_;  // fetched, not yet activated
    FetchInfo info_;
    std::int64_t backoff_until_ms_ = 0;  // after a 429 answer, no fetch of any kind before
    std::shared_ptr<WebRequest> in_flight_;
    std::vector<std::function<void(TaskOutcome)>> waiting_;  // for the fetch in flight
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for request callbacks
};

}  // namespace rr::platform
