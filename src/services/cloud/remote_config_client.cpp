/*
 * Carries parameter values from the document to value() in two steps. Both kinds of fetch go
 * through fetch_within, which refuses, joins the request in flight or starts one; the text is
 * parsed in the request's process step, and finish records the result in info_ and fetched_.
 * Nothing changes for readers until activate_now moves fetched_ into active_ and has it written to
 * the cache. Callers wait in waiting_ until complete answers them all with one outcome.
 */
#include "services/cloud/remote_config_client.hpp"

#include "services/cloud/parameter_document.hpp"
#include "services/device/links.hpp"

#include <algorithm>
#include <cstdint>

namespace rr::platform {

namespace {
constexpr long kTooManyRequests = 429;
}

// The document as the worker read it, handed to the game thread with the request.
struct RemoteConfigClient::Parsed {
    // Empty when the text could not be read as a document; error then holds the reason.
    std::optional<ParameterDocument> document;
    std::string error;
};

RemoteConfigClient::RemoteConfigClient(WebRequests& web, UnixClock clock, Log& log, Options options)
    : web_(web), clock_(std::move(clock)), log_(log), options_(std::move(options)) {
    // Calling an empty std::function throws, so a missing clock becomes one that reads 0.
    if (!clock_) clock_ = [] { return std::int64_t{0}; };
    if (options_.cache_file.empty()) return;
    cache_.emplace(options_.cache_file, log_);
    if (auto cached = cache_->load(clock_())) {
        active_.insert(cached->values.begin(), cached->values.end());
        // Restoring the fetch time as well makes the minimum interval hold across restarts.
        info_.fetch_time_ms = cached->fetch_time_ms;
    }
}

RemoteConfigClient::~RemoteConfigClient() = default;

std::string RemoteConfigClient::shown_document() const {
    return without_password(options_.document);
}

std::int64_t RemoteConfigClient::now_ms() const {
    return clock_() * 1000;
}

void RemoteConfigClient::apply_settings(RemoteConfigSettings settings, std::function<void()> done) {
    {
        std::lock_guard lock(settings_mutex_);
        settings_ = settings;
    }
    // Called after the lock is released, since done may itself call settings() and the mutex is
    // not recursive.
    if (done) done();
}

RemoteConfigSettings RemoteConfigClient::settings() const {
    std::lock_guard lock(settings_mutex_);
    return settings_;
}

void RemoteConfigClient::set_defaults(RemoteDefaults defaults, std::function<void()> done) {
    defaults_.clear();
    // Kept as text so that value() serves defaults and fetched values alike.
    for (auto& [name, value] : defaults) defaults_[name] = default_text(value);
    if (done) done();
}

RemoteConfigValue RemoteConfigClient::value(std::string_view name) const {
    // An activated value wins even when its text is empty.
    if (auto it = active_.find(name); it != active_.end())
        return {it->second, RemoteValueSource::Remote};
    if (auto it = defaults_.find(name); it != defaults_.end())
        return {it->second, RemoteValueSource::Default};
    return {};
}

void RemoteConfigClient::fetch(std::chrono::hours cache_expiry,
                               std::function<void(TaskOutcome)> done) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(cache_expiry).count();
    // A negative expiry counts as 0, which asks for no interval; the wait after a 429 still
    // applies.
    fetch_within(std::max<std::int64_t>(0, ms), std::move(done));
}

void RemoteConfigClient::fetch_and_activate(std::function<void(TaskOutcome, bool)> done) {
    // The cap keeps the unsigned setting positive after the cast and leaves room to add a fetch
    // time to it without overflow.
    auto interval = static_cast<std::int64_t>(
        std::min<std::uint64_t>(settings().minimum_fetch_interval_ms, INT64_MAX / 2));
    fetch_within(interval, [this, alive = std::weak_ptr<int>(alive_),
                            done = std::move(done)](TaskOutcome outcome) {
        // The alive test must come before activate_now, which uses the client. When two such calls
        // share one request, the first activates and the second hears false, as fetched_ is empty
        // by then.
        bool activated = outcome == TaskOutcome::Completed && !alive.expired() && activate_now();
        if (done) done(outcome, activated);
    });
}

void RemoteConfigClient::activate(std::function<void(bool)> done) {
    bool activated = activate_now();
    if (done) done(activated);
}

bool RemoteConfigClient::activate_now() {
    if (!fetched_) return false;
    // The new set replaces the old one whole: a parameter gone from the document falls back to its
    // default.
    active_.clear();
    active_.insert(fetched_->values.begin(), fetched_->values.end());
    if (cache_ && options_.background) {
        // Writing a large document's values takes longer than a frame.
        auto values = std::make_shared<const ActivatedValues>(std::move(*fetched_));
        auto why = std::make_shared<std::string>();
        options_.background(
            [values, why, file = cache_->file()] {
                *why = ActivatedValuesCache::write(file, *values);
            },
            [why, alive = std::weak_ptr<int>(alive_), this] {
                if (!alive.expired() && !why->empty()) log_.error("remote config: " + *why);
            });
    } else if (cache_) {
        cache_->save(*fetched_);
    }
    // A moved-from optional still holds a value; without the reset the next activate would report
    // new values again.
    fetched_.reset();
    return true;
}

void RemoteConfigClient::fetch_within(std::int64_t interval_ms,
                                      std::function<void(TaskOutcome)> done) {
    if (in_flight_) {  // one request serves every fetch asked for while it runs
        waiting_.push_back(std::move(done));
        return;
    }
    const std::int64_t now = now_ms();
    if (now < backoff_until_ms_) {
        info_.throttled_end_time_ms = backoff_until_ms_;
        fail(FetchFailureReason::Throttled);
        if (done) done(TaskOutcome::Failed);
        return;
    }
    // A fetch time of 0 means none has succeeded, so the first fetch passes. With a success at
    // 1,000,000 and an interval of 3,600,000, a call at 2,000,000 is refused and the throttle end
    // is 4,600,000.
    if (info_.fetch_time_ms > 0 && now < info_.fetch_time_ms + interval_ms) {
        info_.throttled_end_time_ms = info_.fetch_time_ms + interval_ms;
        fail(FetchFailureReason::Throttled);
        if (done) done(TaskOutcome::Failed);
        return;
    }
    if (options_.document.empty()) {
        log_.error("remote config: no parameter document is set; nothing to fetch");
        fail(FetchFailureReason::Error);
        if (done) done(TaskOutcome::Failed);
        return;
    }
    std::uint64_t timeout_ms = settings().fetch_timeout_ms;
    if (timeout_ms == 0) timeout_ms = kDefaultFetchTimeoutMs;
    WebRequestOptions request_options;
    request_options.timeout_seconds = static_cast<double>(timeout_ms) / 1000.0;
    // Reading a large document takes longer than a frame: the worker does it, and keeps no
    // copy of the text.
    auto parsed = std::make_shared<Parsed>();
    request_options.process = [parsed](std::string& answer) {
        parsed->document = read_parameter_document(answer, parsed->error);
        // Swapping with an empty string gives the memory back, which clear() need not do.
        std::string().swap(answer);
    };
    info_.last_fetch_status = LastFetchStatus::Pending;
    info_.last_fetch_failure_reason = FetchFailureReason::None;
    // Listed before the request starts, so complete() finds this caller however soon the answer
    // comes.
    waiting_.push_back(std::move(done));
    in_flight_ = web_.get_text(options_.document, request_options);
    // The request may outlive the client; the weak pointer expires with alive_, and finish is then
    // skipped.
    in_flight_->on_done([this, alive = std::weak_ptr<int>(alive_), parsed](const WebRequest& r) {
        if (!alive.expired()) finish(r, *parsed);
    });
}

void RemoteConfigClient::fail(FetchFailureReason reason) {
    info_.last_fetch_status = LastFetchStatus::Failure;
    info_.last_fetch_failure_reason = reason;
}

// Sets info_ and fetched_ before calling complete, so the callbacks see the new state. A failure
// leaves the last successful fetch time, the active values and any values still awaiting
// activation as they were.
void RemoteConfigClient::finish(const WebRequest& request, Parsed& parsed) {
    const std::int64_t now = now_ms();
    if (!request.succeeded()) {
        if (request.status_code() == kTooManyRequests) {
            backoff_until_ms_ = now + kThrottleAfterTooManyRequestsMs;
            info_.throttled_end_time_ms = backoff_until_ms_;
            log_.errorf("remote config: {} answered 429 (too many requests); no fetch before {}",
                        shown_document(), date_time_text(info_.throttled_end_time_ms));
            fail(FetchFailureReason::Throttled);
        } else {
            log_.errorf("remote config: fetching {} failed: {}", shown_document(), request.error());
            fail(FetchFailureReason::Error);
        }
        complete(TaskOutcome::Failed);
        return;
    }
    auto& doc = parsed.document;
    if (!doc) {
        log_.errorf("remote config: {} is no parameter document: {}", shown_document(),
                    parsed.error);
        fail(FetchFailureReason::Error);
        complete(TaskOutcome::Failed);
        return;
    }
    // Problems inside a readable document are only logged; the values that were read still count
    // as a success.
    for (auto& problem : doc->problems)
        log_.errorf("remote config: in {}: {}", shown_document(), problem);
    fetched_ = ActivatedValues{now, std::move(doc->values)};
    info_.last_fetch_status = LastFetchStatus::Success;
    info_.last_fetch_failure_reason = FetchFailureReason::None;
    info_.fetch_time_ms = now;
    complete(TaskOutcome::Completed);
}

void RemoteConfigClient::complete(TaskOutcome outcome) {
    // The request and the list are let go before any callback runs, so one that fetches again can
    // start a new request instead of joining the finished one or growing the list being walked.
    in_flight_.reset();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting)
        if (done) done(outcome);
}

}  // namespace rr::platform
