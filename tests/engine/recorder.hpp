#pragma once
// A component that writes every hook it receives into a shared journal as
// "tag:hook" (and "tag:hook:other" for contacts), and can run an action in any hook.

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rr::testing {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    // The lines so far, leaving the journal empty.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    // Only the lines for one hook ("tag:update"), in order.
    std::vector<std::string> with(std::string_view hook) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.find(hook) != std::string::npos) out.push_back(l);
        return out;
    }
};

class Recorder : public platform::Component {
  public:
    explicit Recorder(Journal* j = nullptr, std::string t = {}) : journal(j), tag(std::move(t)) {}
    Journal* journal = nullptr;
    std::string tag;  // defaults to the object's name
    // Runs after the hook of that name has been written ("update", "trigger_enter", ...).
    std::map<std::string, std::function<void()>> actions;
    // When false, the per-frame hooks (fixed_update, update, late_update) are not written.
    bool record_frames = true;

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void fixed_update() override { note("fixed_update", !record_frames); }
    void update() override { note("update", !record_frames); }
    void late_update() override { note("late_update", !record_frames); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }
    void on_application_pause(bool p) override { note(p ? "pause" : "resume"); }
    void on_trigger_enter(platform::Collider& o) override { contact("trigger_enter", o); }
    void on_trigger_stay(platform::Collider& o) override { contact("trigger_stay", o); }
    void on_trigger_exit(platform::Collider& o) override { contact("trigger_exit", o); }
    void on_trigger_enter_2d(platform::Collider& o) override { contact("trigger_enter_2d", o); }
    void on_trigger_stay_2d(platform::Collider& o) override { contact("trigger_stay_2d", o); }
    void on_trigger_exit_2d(platform::Collider& o) override { contact("trigger_exit_2d", o); }
    void on_collision_enter_2d(platform::Collider& o) override { contact("collision_enter_2d", o); }
    void on_collision_exit_2d(platform::Collider& o) override { contact("collision_exit_2d", o); }

    std::string label() const { return tag.empty() ? name() : tag; }
    void note(const std::string& hook, bool silent = false) {
        if (journal && !silent) journal->add(label() + ":" + hook);
        act(hook);
    }

  private:
    void contact(const std::string& hook, platform::Collider& other) {
        if (journal) journal->add(label() + ":" + hook + ":" + other.name());
        act(hook);
    }
    void act(const std::string& hook) {
        auto it = actions.find(hook);
        if (it != actions.end()) {
            auto fn = it->second;  // the action may replace itself
            fn();
        }
    }
};

// Adds a Recorder writing into `j` (already writing during its own awake).
inline Recorder& record(platform::GameObject& o, Journal& j, std::string tag = {}) {
    return o.add_component<Recorder>(&j, std::move(tag));
}

}  // namespace rr::testing
