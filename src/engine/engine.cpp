#include "engine/engine.hpp"

#include "engine/component_registry.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/contacts.hpp"
#include "engine/scene_loader.hpp"
#include "engine/scheduler.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr::platform {

namespace {
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 17;  // about 1/3 s of game time
constexpr double kMaxFrameDelta = 1.0 / 3.0;
}  // namespace

Engine::Engine(BuildList build_list)
    : prefs_(std::make_unique<SettingsStore>()),
      clock_(std::make_unique<SteadyRealClock>()),
      utc_(std::make_unique<SystemUtcClock>()),
      destruction_(*this),
      components_(std::make_unique<ComponentRegistry>(*this)),
      scheduler_(std::make_unique<Scheduler>(*this, destruction_)),
      broad_phase_(std::make_unique<BroadPhase>()),
      contacts_(std::make_unique<Contacts>(*this, *broad_phase_)) {
    previous_current_ = g_current;
    g_current = this;
    scenes_ = std::make_unique<SceneLoader>(*this, destruction_, std::move(build_list));
    last_real_ = clock_->now();
    app_.log_info = [this](const std::string& s) { log_.info(s); };
    prefs_->set_error_reporter([this](const std::string& s) { log_.error(s); });
}

Engine::~Engine() {
    scenes_->close();
    scheduler_->end_all_sequences();
    // Engines may end in any order: unlink this one from the chain of current ones.
    if (g_current == this) {
        g_current = previous_current_;
    } else {
        for (Engine* e = g_current; e; e = e->previous_current_)
            if (e->previous_current_ == this) {
                e->previous_current_ = previous_current_;
                break;
            }
    }
    // Then the parts, last declared first, and the services, last made first.
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
bool Engine::has_current() {
    return g_current != nullptr;
}

void Engine::set_settings_store(std::unique_ptr<SettingsStore> store) {
    prefs_ = std::move(store);
    prefs_->set_error_reporter([this](const std::string& s) { log_.error(s); });
}

void Engine::set_time_scale(double s) {
    if (!(s <= kMaxTimeScale)) {  // also not a number
        log_.errorf("time scale {} ignored: it must be a number from 0 to {}", s, kMaxTimeScale);
        return;
    }
    time_scale_ = s < 0 ? 0 : s;
}

void Engine::set_real_clock(std::unique_ptr<RealClock> c) {
    clock_ = std::move(c);
    last_real_ = clock_->now();
}

void Engine::report_failure(const Component* c, const char* hook, const char* what) {
    std::string who = c ? c->type_name() : std::string("callback");
    std::string where = (c && c->owner_) ? " on \"" + c->owner_->name() + "\"" : std::string();
    log_.error(who + "." + hook + where + ": " + what);
}

// ---------------------------------------------------------------- frames

void Engine::step(double real_seconds) {
    if (!(real_seconds >= 0 && real_seconds <= kMaxStep)) {
        log_.errorf("frame step of {} s ignored: it must be from 0 to {} s", real_seconds,
                    kMaxStep);
        return;
    }
    if (auto* manual = dynamic_cast<ManualRealClock*>(clock_.get())) manual->advance(real_seconds);
    last_real_ = clock_->now();
    run_frame(real_seconds, false);
}

void Engine::run_for(double seconds, double fps) {
    double dt = 1.0 / fps;
    auto frames = static_cast<long>(std::ceil(seconds * fps - 1e-9));
    for (long i = 0; i < frames; ++i) step(dt);
}

void Engine::frame() {
    double now = clock_->now();
    double real = std::max(0.0, now - last_real_);
    last_real_ = now;
    run_frame(real, true);
}

void Engine::run_frame(double real, bool capped) {
    unscaled_delta_ = real;
    unscaled_time_ += real;
    delta_ = (capped ? std::min(real, kMaxFrameDelta) : real) * time_scale_;
    time_ += delta_;
    ++frame_count_;

    destruction_.release();  // what a callback between frames destroyed (a tap, a message)
    scenes_->apply_pending_load();
    components_->run_starts();

    if (time_scale_ > 0) {
        accumulator_ += delta_;
        // A fixed step covers all its time (at most 1 s x 100 = 5,000 physics steps); a
        // frame of the real clock drops what is beyond its cap rather than fall behind.
        const int max_steps = capped ? kMaxPhysicsStepsPerFrame : std::numeric_limits<int>::max();
        int steps = 0;
        while (accumulator_ + 1e-9 >= fixed_delta_ && steps < max_steps) {
            components_->for_each_live(Pass::FixedUpdate, [this](Component& c) {
                guarded(&c, "fixed_update", [&] { c.fixed_update(); });
            });
            contacts_->step();
            accumulator_ -= fixed_delta_;
            ++steps;
        }
        if (steps == max_steps) accumulator_ = std::fmod(accumulator_, fixed_delta_);
        if (accumulator_ < 0) accumulator_ = 0;
    }

    components_->run_starts();
    components_->for_each_live(Pass::Update,
                               [this](Component& c) { guarded(&c, "update", [&] { c.update(); }); });
    scheduler_->run_timers();
    scheduler_->run_sequences(false);
    components_->for_each_live(Pass::LateUpdate, [this](Component& c) {
        guarded(&c, "late_update", [&] { c.late_update(); });
    });
    scheduler_->run_sequences(true);

    main_thread_.drain([this](std::function<void()>& fn) { guarded(nullptr, "main thread", fn); });
    for (std::size_t i = 0; i < pollers_.size(); ++i) {
        std::function<void()>& poll = *pollers_[i];
        guarded(nullptr, "poll", poll);
    }

    destruction_.finish_doomed();
    components_->compact();
    scheduler_->compact();
}

// ---------------------------------------------------------------- the parts

void Engine::register_component(Component& c) {
    components_->add(c);
}
void Engine::unregister_component(Component& c) {
    components_->remove(c);
    scheduler_->drop_sequences_of(c);
}
void Engine::queue_start(Component& c) {
    components_->queue_start(c);
}
void Engine::send_application_pause(bool paused) {
    components_->for_each_registered([&](Component& c) {
        guarded(&c, "on_application_pause", [&] { c.on_application_pause(paused); });
    });
}

void Engine::schedule_invoke(Component& owner, std::string name, double delay, double rate,
                             std::function<void()> fn) {
    scheduler_->schedule_invoke(owner, std::move(name), delay, rate, std::move(fn));
}
void Engine::cancel_invokes(const Component& owner, std::string_view name, bool all) {
    scheduler_->cancel_invokes(owner, name, all);
}
bool Engine::is_invoking(const Component& owner, std::string_view name) const {
    return scheduler_->is_invoking(owner, name);
}
void Engine::start_sequence(Component& owner, std::string name, Sequence seq) {
    scheduler_->start_sequence(owner, std::move(name), std::move(seq));
}
void Engine::stop_sequences(const Component& owner, std::string_view name, bool all) {
    scheduler_->stop_sequences(owner, name, all);
}
bool Engine::is_sequence_running(const Component& owner, std::string_view name) const {
    return scheduler_->is_sequence_running(owner, name);
}
bool Engine::in_end_of_frame_phase() const {
    return scheduler_->in_end_of_frame_phase();
}

std::span<const ColliderAtStep* const> Engine::colliders_near(glm::vec3 lo, glm::vec3 hi) const {
    return broad_phase_->near(lo, hi);
}

bool Engine::collider_alive(const Collider* c, std::uint32_t id) const {
    return broad_phase_->holds(c, id);
}

void Engine::register_collider(Collider& c) {
    contacts_->add(c, broad_phase_->add(c));
}
void Engine::unregister_collider(Collider& c) {
    contacts_->remove(c);
    broad_phase_->remove(c);
}

const BuildList& Engine::build_list() const {
    return scenes_->build_list();
}
void Engine::set_build_list(BuildList list) {
    scenes_->set_build_list(std::move(list));
}
bool Engine::load_scene(std::string_view name) {
    return scenes_->load(name);
}
bool Engine::load_scene(int build_index) {
    return scenes_->load(build_index);
}
std::shared_ptr<SceneLoadOperation> Engine::load_scene_async(std::string_view name) {
    return scenes_->load_async(name);
}
std::shared_ptr<SceneLoadOperation> Engine::load_scene_async(int build_index) {
    return scenes_->load_async(build_index);
}
void Engine::load_scene_now(int build_index) {
    scenes_->load_now(build_index);
}
Scene* Engine::active_scene() const {
    return scenes_->active();
}
Scene& Engine::persistent_scene() {
    return scenes_->persistent();
}
const Scene& Engine::persistent_scene() const {
    return scenes_->persistent();
}
Scene* Engine::kept_scene() const {
    return scenes_->kept();
}
void Engine::dont_destroy_on_load(GameObject& root) {
    scenes_->dont_destroy_on_load(root);
}
std::vector<Scene*> Engine::loaded_scenes() const {
    return scenes_->loaded_scenes();
}
GameObject* Engine::find(std::string_view name) const {
    return scenes_->find(name);
}

void Engine::destroy(GameObject& obj) {
    destruction_.doom(obj);
}
void Engine::destroy(Component& c) {
    destruction_.doom(c);
}
void Engine::destroy_immediate(GameObject& obj) {
    destruction_.destroy_now(obj);
}

}  // namespace rr::platform
