/*
 * Keeps the whole service in memory: a test fills the public fields, and the code under test calls
 * the overrides, which note the call and then run the completion on the calling thread unless it
 * is held. A value is looked up among the activated ones first and the registered defaults second.
 * The mutex guards the call list and the settings; the other fields have no lock of their own, so
 * set them while no other thread is using the object.
 */
#pragma once
// A remote-configuration service the test drives: it records every call, answers with the
// fetch information and values the test sets, and completes at once or when released.

#include "services/cloud/remote_config.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rr::testing {

class FakeRemoteConfig : public platform::RemoteConfig {
  public:
    // --- What it answers.
    platform::FetchInfo fetch_info;
    // The transparent comparator lets value() search with a string_view without building a string.
    std::map<std::string, std::string, std::less<>> active;  // the activated values
    // Read when a completion runs, so a change made before release() also reaches the completions
    // already held.
    platform::TaskOutcome fetch_outcome = platform::TaskOutcome::Completed;
    // Completions of fetch-and-activate wait for release() when set.
    bool hold = false;

    // --- What it saw.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    platform::RemoteDefaults registered;
    std::thread::id settings_thread;

    void release() {
        // The list is moved out before the loop, so a completion that starts another held fetch
        // adds to a fresh list and waits for the next release().
        auto held = std::move(held_);
        held_.clear();
        for (auto& f : held) f();
    }

    void apply_settings(platform::RemoteConfigSettings s, std::function<void()> done) override {
        {
            std::lock_guard lock(mutex_);
            settings_ = s;
            settings_thread = std::this_thread::get_id();
            calls_.push_back("apply_settings");
        }
        // Called after the lock is gone: a completion that asks for settings() or calls() would
        // otherwise lock the same mutex twice.
        done();
    }
    platform::RemoteConfigSettings settings() const override {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    void set_defaults(platform::RemoteDefaults d, std::function<void()> done) override {
        note("set_defaults");
        registered = std::move(d);
        done();
    }
    void fetch(std::chrono::hours expiry,
               std::function<void(platform::TaskOutcome)> done) override {
        // An expiry of 12 hours is noted as "fetch 12h".
        note("fetch " + std::to_string(expiry.count()) + "h");
        done(fetch_outcome);
    }
    void fetch_and_activate(std::function<void(platform::TaskOutcome, bool)> done) override {
        note("fetch_and_activate");
        auto finish = [this, done] {
            if (done) done(fetch_outcome, fetch_outcome == platform::TaskOutcome::Completed);
        };
        if (hold)
            held_.push_back(finish);
        else
            finish();
    }
    void activate(std::function<void(bool)> done) override {
        note("activate");
        // Reports that nothing was newly activated; the active map stays as the test filled it.
        if (done) done(false);
    }
    platform::FetchInfo info() const override { return fetch_info; }
    platform::RemoteConfigValue value(std::string_view name) const override {
        if (auto it = active.find(name); it != active.end())
            return {it->second, platform::RemoteValueSource::Remote};
        if (auto it = registered.find(std::string(name)); it != registered.end())
            return {platform::default_text(it->second), platform::RemoteValueSource::Default};
        return {};
    }

  private:
    void note(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    platform::RemoteConfigSettings settings_;
    std::vector<std::function<void()>> held_;
};

}  // namespace rr::testing
