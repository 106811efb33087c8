/*
 * Plays the game with random taps, stick holds and pauses until the asked number of actions is
 * reached or something fails. Each act picks one action, notes it in the log, runs frames for a
 * random time and then looks for a dead end; each frame is checked for error lines and for the
 * game having quit. A quit game is torn down, its settings store is reopened and compared, and a
 * new host is started. Failures travel up as false with the reason in failure_, and run turns them
 * into the report and the exit code.
 */
#include "bot/monkey.hpp"

#include "app/environment.hpp"
#include "app/host.hpp"
#include "app/printers.hpp"
#include "bot/action_log.hpp"
#include "bot/error_watch.hpp"
#include "bot/hands.hpp"
#include "bot/scratch_dir.hpp"
#include "bot/screen.hpp"
#include "engine/engine.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_touch.hpp"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>

namespace rr::bot {

namespace {

using platform::GameObject;

// A screen that offers nothing to tap and shows no change for this long is a dead end.
constexpr double kDeadEndSeconds = 60.0;

// What the player sees of the screen, boiled down to a number: the scene, every shown
// object, and what the texts, images and sliders show. Equal numbers: nothing changed.
std::size_t screen_print(const platform::Engine& e) {
    std::size_t h = 1469598103934665603ull;
    // Each value is folded into the result so far, so the order of the visit counts as well as the
    // values.
    auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ull; };
    const std::hash<std::string> text_hash;
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (!o.active_in_hierarchy()) return;
        // The address stands for the object itself: another object shown in its place changes the
        // print even if it looks the same.
        mix(reinterpret_cast<std::size_t>(&o));
        if (auto* t = o.get_component<platform::Text>()) mix(text_hash(t->text));
        // Counted in whole thousandths: 0.2504 and 0.2508 both give 250, so a smaller movement can
        // pass as no change.
        if (auto* i = o.get_component<platform::Image>())
            mix(static_cast<std::size_t>(i->fill_amount() * 1000.0f));
        if (auto* s = o.get_component<platform::Slider>())
            mix(static_cast<std::size_t>(s->value() * 1000.0f));
        for (const auto& c : o.children()) visit(*c);
    };
    for (const platform::Scene* s : e.loaded_scenes()) {
        mix(text_hash(s->name()));
        for (const auto& root : s->roots()) visit(*root);
    }
    return h;
}

// The store as the game left it must come back whole when the game starts again.
std::optional<std::string> store_reopen_fault(
    const std::string& data_dir, const std::map<std::string, platform::PrefValue>& held) {
    platform::Log log;
    // Attached before the store is opened, so that error lines written during the opening are
    // caught. The host that used the store must be gone by now; both callers reset it first.
    ErrorWatch errors(log);
    platform::SystemUtcClock utc;
    std::string why;
    auto store = app::open_settings_store(data_dir, log, utc, why);
    if (!store) return "the store does not reopen: " + why;
    if (!errors.errors().empty())
        return "the store reopens with an error: " + errors.errors().front();
    const auto found = store->entries();
    // Only the held keys are looked up, so an entry that exists in the reopened store alone is no
    // fault.
    for (const auto& [key, value] : held) {
        auto it = found.find(key);
        if (it == found.end()) return "the store reopens without \"" + key + "\"";
        if (it->second != value)
            return fmt::format("the store reopens with \"{}\" = {} instead of {}", key,
                               app::describe_pref(it->second), app::describe_pref(value));
    }
    return std::nullopt;
}

class Monkey {
  public:
    Monkey(app::HostOptions host_options, platform::BuildList build_list,
           const MonkeyOptions& options, std::ostream& out, std::ostream& err)
        : host_options_(std::move(host_options)),
          build_list_(std::move(build_list)),
          options_(options),
          rng_(options.seed),
          out_(out),
          err_(err) {}

    int run();

  private:
    bool start_game();
    // The game quit: check the store, and start it again as a player would.
    bool restart_game();
    // One random action and the frames it lasts; false when a failure was found.
    bool act();
    void tap_button(const std::vector<GameObject*>& buttons);
    void tap_point();
    void hold_stick();
    void leave_and_return();
    bool run_for(double seconds);
    bool check();
    void note(const std::string& action);
    int fail(const std::string& why);

    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    std::string where() const;

    app::HostOptions host_options_;
    platform::BuildList build_list_;
    MonkeyOptions options_;
    // The single source of every random choice here. An added, dropped or reordered draw changes
    // all that follow, and with them what a given seed replays.
    std::mt19937_64 rng_;
    std::ostream& out_;
    std::ostream& err_;

    // The watch and the hands refer to this host's log and engine. They are declared after it so
    // that they are destroyed before it, and the explicit resets keep the same order.
    std::unique_ptr<app::Host> host_;
    std::unique_ptr<ErrorWatch> errors_;
    std::unique_ptr<Hands> hands_;
    // Belongs to the monkey and not to the host, so the last actions survive a restart of the
    // game.
    ActionLog log_;
    long taps_ = 0;
    int restarts_ = 0;
    std::set<std::string> scenes_seen_;
    // The screen print at the last change and the time of it; act measures dead ends from these.
    std::size_t last_print_ = 0;
    double still_since_ = 0.0;
    // Set before any step returns false, since run reads it without a check.
    std::optional<std::string> failure_;
};

// The options and the build list are passed from the members, which stay intact for the next
// restart. The watch is attached before the host starts, so errors during the start are kept until
// the next check. The dead-end clock and print begin anew with the new engine.
bool Monkey::start_game() {
    hands_.reset();
    errors_.reset();
    host_ = std::make_unique<app::Host>(host_options_, build_list_, out_, err_);
    errors_ = std::make_unique<ErrorWatch>(host_->engine().log());
    if (!host_->start()) return false;
    hands_ = std::make_unique<Hands>(host_->engine());
    still_since_ = host_->engine().unscaled_time();
    last_print_ = screen_print(host_->engine());
    return true;
}

bool Monkey::restart_game() {
    // Copied while the host still exists, to be compared with what the reopened store returns.
    const auto held = host_->engine().prefs().entries();
    hands_.reset();
    errors_.reset();
    host_.reset();
    if (auto fault = store_reopen_fault(host_options_.data_dir, held)) {
        failure_ = *fault;
        return false;
    }
    ++restarts_;
    if (!start_game()) {
        failure_ = "the game does not start again";
        return false;
    }
    note("the game quit and was started again");
    return check();
}

std::string Monkey::where() const {
    const platform::Scene* s = host_->engine().active_scene();
    return fmt::format("{:8.1f} s {}", host_->engine().unscaled_time(), s ? s->name() : "-");
}

// Reads the scene and time from the host, so one must be running. Actions are noted before they
// are carried out, which leaves the fatal one in the log if the game crashes on it.
void Monkey::note(const std::string& action) {
    const std::string line = fmt::format("#{} {} {}", taps_, where(), action);
    if (options_.trace) out_ << line << '\n';
    log_.add(line);
}

void Monkey::tap_button(const std::vector<GameObject*>& buttons) {
    GameObject& b =
        *buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng_)];
    note("tap " + app::script_path(b));
    platform::tap(b);
}

void Monkey::tap_point() {
    const glm::vec2 at(uniform(0.0, platform::kReferenceScreen.x),
                       uniform(0.0, platform::kReferenceScreen.y));
    // Tested beforehand only to name the button in the note; the tap below goes by the point.
    const platform::TouchHit hit = platform::hit_test(host_->engine(), at);
    note(fmt::format("tap-at {:.0f} {:.0f}{}", at.x, at.y,
                     hit.button ? " on " + app::script_path(hit.button->game_object())
                                : std::string(" on nothing")));
    platform::tap_at(host_->engine(), at);
}

// The hold lasts through all frames of the action, because the monkey never calls begin_frame or
// end_frame; act lifts it afterwards.
void Monkey::hold_stick() {
    std::vector<platform::OnScreenControl*> controls;
    for (auto* c : host_->engine().find_objects_of_type<platform::OnScreenControl>())
        if (c->available()) controls.push_back(c);
    if (controls.empty()) {
        note("no stick to hold");
        return;
    }
    platform::OnScreenControl* c =
        controls[std::uniform_int_distribution<std::size_t>(0, controls.size() - 1)(rng_)];
    const platform::Ref<platform::OnScreenControl> ref(c);
    const glm::vec2 slant(uniform(-1.0, 1.0), uniform(-1.0, 1.0));
    note(fmt::format("hold {} at {:.2f} {:.2f}", c->game_object().name(), slant.x, slant.y));
    if (c->axes.size() >= 2)
        hands_->hold_stick(ref, slant);
    else
        hands_->hold(ref, slant.x);
}

void Monkey::leave_and_return() {
    note("leave the game and come back");
    host_->set_app_paused(true);
    host_->frames(2);
    host_->set_app_paused(false);
}

// Runs at least one frame, however short the time. When the game quits, the rest of the frames are
// dropped and the outcome of the restart becomes the result.
bool Monkey::run_for(double seconds) {
    const long n = std::max(1L, host_->frames_for(seconds));
    for (long i = 0; i < n; ++i) {
        host_->frame();
        if (host_->engine().app().quit_requested()) return restart_game();
        if (!check()) return false;
    }
    return true;
}

bool Monkey::check() {
    if (!errors_->errors().empty()) {
        failure_ = "a runtime error line: " + errors_->errors().front();
        return false;
    }
    const platform::Engine& e = host_->engine();
    if (const platform::Scene* s = e.active_scene()) scenes_seen_.insert(s->name());
    return true;
}

bool Monkey::act() {
    const std::vector<GameObject*> buttons = tappable_buttons(host_->engine());
    // One draw picks the action: 10% a random point, 10% a stick, 1% leaving the game, and the
    // other 79% a button. With r at 0.5 and no button on screen nothing is done, and the wait does
    // not count as a tap.
    const double r = uniform(0.0, 1.0);
    // Mostly what the screen offers; nothing to tap and only time passes.
    const bool counted = r < 0.21 || !buttons.empty();
    if (counted) ++taps_;
    if (r < 0.1)
        tap_point();
    else if (r < 0.2)
        hold_stick();
    else if (r < 0.21)
        leave_and_return();
    else if (!buttons.empty())
        tap_button(buttons);

    const bool ok = run_for(uniform(0.1, 2.0));
    // Empty when a restart failed, since the old hands were dropped before the store was checked.
    if (hands_) hands_->lift_all();
    if (!ok) return false;

    // A dead end: nothing to tap, and the screen stands still.
    const platform::Engine& e = host_->engine();
    const std::size_t print = screen_print(e);
    // A change or a button restarts the clock. If the last change was seen at 100 s, the failure
    // comes at the first look from 160 s on.
    if (print != last_print_ || !tappable_buttons(host_->engine()).empty()) {
        last_print_ = print;
        still_since_ = e.unscaled_time();
    } else if (e.unscaled_time() - still_since_ >= kDeadEndSeconds) {
        failure_ = fmt::format("a dead end: nothing to tap and nothing changing for {:.0f} s",
                               e.unscaled_time() - still_since_);
        return false;
    }
    if (!counted) note("nothing to tap: wait");
    return true;
}

// Must not touch the host, which run has already destroyed when the final store check fails.
int Monkey::fail(const std::string& why) {
    err_ << fmt::format("monkey: FAILED after {} of {} taps, seed {}: {}\n", taps_, options_.taps,
                        options_.seed, why);
    err_ << "the last actions:\n" << log_.text();
    err_ << fmt::format("replay: robot-rescue monkey --seed {} --taps {}\n", options_.seed,
                        taps_ > 0 ? taps_ : 1);
    return 1;
}

int Monkey::run() {
    // Set up before the first start, so that a crash while the game is starting is reported too.
    CrashReport crash_report(log_, options_.seed);
    if (!start_game()) return 2;
    while (taps_ < options_.taps)
        if (!act()) return fail(*failure_);
    // The final state of the store gets the same test as after a quit: copy the entries, take the
    // host down, reopen and compare.
    const auto held = host_->engine().prefs().entries();
    hands_.reset();
    errors_.reset();
    host_.reset();
    if (auto fault = store_reopen_fault(host_options_.data_dir, held)) return fail(*fault);

    std::string seen;
    for (const std::string& s : scenes_seen_) seen += (seen.empty() ? "" : ", ") + s;
    out_ << fmt::format(
        "monkey: {} taps, seed {}: no failure; {} restarts of the game; scenes "
        "seen: {}\n",
        taps_, options_.seed, restarts_, seen);
    return 0;
}

}  // namespace

int run_monkey(app::HostOptions host_options, platform::BuildList build_list,
               const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
    ScratchDir scratch("robot-rescue-monkey");
    if (!prepare_unattended_run(host_options, scratch, "monkey", err)) return 2;
    // The game follows the seed of the taps unless it was given its own, so the one seed in the
    // replay line covers both.
    if (!host_options.seed) host_options.seed = options.seed;
    Monkey monkey(std::move(host_options), std::move(build_list), options, out, err);
    return monkey.run();
}

}  // namespace rr::bot
