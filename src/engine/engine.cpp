#include "engine/engine.hpp"

#include "engine/physics/broad_phase.hpp"
#include "engine/physics/contacts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr::platform {

namespace {
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 17;  // about 1/3 s of game time
constexpr double kMaxFrameDelta = 1.0 / 3.0;
}  // namespace

namespace detail {
double sequence_game_time() {
    return Engine::current().time();
}
double sequence_real_time() {
    return Engine::current().unscaled_time();
}
std::uint64_t sequence_frame() {
    return Engine::current().frame_count();
}
bool sequence_in_end_of_frame() {
    return Engine::current().in_end_of_frame_phase();
}
}  // namespace detail

Engine::Engine(BuildList build_list)
    : prefs_(std::make_unique<SettingsStore>()),
      clock_(std::make_unique<SteadyRealClock>()),
      utc_(std::make_unique<SystemUtcClock>()),
      build_list_(std::move(build_list)),
      broad_phase_(std::make_unique<BroadPhase>()),
      contacts_(std::make_unique<Contacts>(*this, *broad_phase_)) {
    previous_current_ = g_current;
    g_current = this;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    persistent_->activated_ = true;
    last_real_ = clock_->now();
    app_.log_info = [this](const std::string& s) { log_.info(s); };
    prefs_->set_error_reporter([this](const std::string& s) { log_.error(s); });
    components_.reserve(1024);
    destroyed_.reserve(16);
    pending_start_.reserve(256);
    starting_.reserve(256);
    timers_.reserve(64);
    sequences_.reserve(64);
}

Engine::~Engine() {
    destroyed_.clear();
    if (active_) unload(*active_, false);
    destroyed_.clear();
    active_.reset();
    if (persistent_) unload(*persistent_, false);
    destroyed_.clear();
    persistent_.reset();
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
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

template <class Hook>
void Engine::for_each_live_component(Hook&& hook) {
    // Components start only between passes, so none joins the list during one.
    std::size_t n = started_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = started_[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ ||
            !c->owner_->active_in_hierarchy())
            continue;
        hook(*c);
    }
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

    release_destroyed();  // what a callback between frames destroyed (a tap, a message)
    apply_pending_load();
    run_starts();

    if (time_scale_ > 0) {
        accumulator_ += delta_;
        // A fixed step covers all its time (at most 1 s x 100 = 5,000 physics steps); a
        // frame of the real clock drops what is beyond its cap rather than fall behind.
        const int max_steps = capped ? kMaxPhysicsStepsPerFrame : std::numeric_limits<int>::max();
        int steps = 0;
        while (accumulator_ + 1e-9 >= fixed_delta_ && steps < max_steps) {
            for_each_live_component(
                [this](Component& c) { guarded(&c, "fixed_update", [&] { c.fixed_update(); }); });
            contacts_->step();
            accumulator_ -= fixed_delta_;
            ++steps;
        }
        if (steps == max_steps) accumulator_ = std::fmod(accumulator_, fixed_delta_);
        if (accumulator_ < 0) accumulator_ = 0;
    }

    run_starts();
    for_each_live_component([this](Component& c) { guarded(&c, "update", [&] { c.update(); }); });
    run_timers();
    run_sequences(false);
    for_each_live_component(
        [this](Component& c) { guarded(&c, "late_update", [&] { c.late_update(); }); });
    run_sequences(true);

    main_thread_.drain([this](std::function<void()>& fn) { guarded(nullptr, "main thread", fn); });
    for (std::size_t i = 0; i < pollers_.size(); ++i) {
        std::function<void()>& poll = *pollers_[i];
        guarded(nullptr, "poll", poll);
    }

    finish_destroys();
    compact();
}

void Engine::run_starts() {
    while (!pending_start_.empty()) {
        starting_.swap(pending_start_);
        for (auto& ref : starting_) {
            Component* c = ref.get();
            if (!c || c->started_ || c->destroyed_ || !c->enabled_ ||
                !c->owner_->active_in_hierarchy())
                continue;
            c->started_ = true;
            join_started(*c);
            guarded(c, "start", [&] { c->start(); });
        }
        starting_.clear();
    }
}

// ---------------------------------------------------------------- components

void Engine::register_component(Component& c) {
    c.serial_ = ++next_serial_;
    components_.push_back(&c);
}

void Engine::join_started(Component& c) {
    std::erase(started_, nullptr);
    auto at = std::upper_bound(started_.begin(), started_.end(), c.serial_,
                               [](std::uint64_t s, const Component* o) { return s < o->serial_; });
    started_.insert(at, &c);
}

void Engine::unregister_component(Component& c) {
    const bool was_started = c.started_;
    c.destroyed_ = true;
    for (auto& slot : components_)
        if (slot == &c) {
            slot = nullptr;
            components_dirty_ = true;
            break;
        }
    if (was_started)
        for (auto& slot : started_)
            if (slot == &c) {
                slot = nullptr;
                break;
            }
    for (auto& s : sequences_)
        if (s.owner == &c && s.handle && !s.running) {
            s.handle.destroy();
            s.handle = {};
        }
}

void Engine::compact() {
    if (components_dirty_) {
        std::erase(components_, nullptr);
        std::erase(started_, nullptr);
        components_dirty_ = false;
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.life->alive; });
    std::erase_if(sequences_, [](const SequenceSlot& s) { return !s.handle && !s.running; });
}

// ---------------------------------------------------------------- delayed calls

void Engine::schedule_invoke(Component& owner, std::string name, double delay, double rate,
                             std::function<void()> fn) {
    if (!fn) return;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    timers_.push_back({&owner, owner.life(), std::move(name), time_ + delay, rate,
                       std::make_shared<std::function<void()>>(std::move(fn))});
}

void Engine::cancel_invokes(const Component& owner, std::string_view name, bool all) {
    for (auto& t : timers_)
        if (t.owner == &owner && (all || t.name == name)) t.cancelled = true;
}

bool Engine::is_invoking(const Component& owner, std::string_view name) const {
    for (auto& t : timers_)
        if (t.owner == &owner && !t.cancelled && t.life->alive && t.name == name) return true;
    return false;
}

void Engine::run_timers() {
    std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Index each time: a call may schedule more and grow the vector.
        if (timers_[i].cancelled || !timers_[i].life->alive || time_ + 1e-9 < timers_[i].due)
            continue;
        Component* owner = timers_[i].owner;
        if (timers_[i].rate < 0)
            timers_[i].cancelled = true;
        else
            timers_[i].due += timers_[i].rate;
        // Hold the call: it may schedule more (growing the vector) or cancel itself.
        std::shared_ptr<std::function<void()>> call = timers_[i].fn;
        guarded(owner, "invoke", *call);
    }
}

// ---------------------------------------------------------------- sequences

void Engine::start_sequence(Component& owner, std::string name, Sequence seq) {
    if (!seq.valid()) return;
    if (!owner.owner_) {
        log_.errorf("{}: sequence \"{}\" couldn't be started because it belongs to no game object",
                    owner.type_name(), name);
        return;
    }
    if (!owner.owner_->active_in_hierarchy() || owner.destroyed_) {
        log_.errorf(
            "{}: sequence \"{}\" couldn't be started because the game object \"{}\" is inactive",
            owner.type_name(), name, owner.owner_->name());
        return;
    }
    sequences_.push_back({&owner, owner.life(), std::move(name), seq.release()});
    resume(sequences_.size() - 1);
}

void Engine::resume(std::size_t i) {
    sequences_[i].running = true;
    Sequence::Handle h = sequences_[i].handle;
    {
        CallbackScope scope(*this);
        h.resume();
    }
    // The vector may have grown while the sequence ran: index again.
    SequenceSlot& s = sequences_[i];
    s.running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            report_failure(s.life->alive ? s.owner : nullptr, "sequence", e.what());
        } catch (...) {
            report_failure(s.life->alive ? s.owner : nullptr, "sequence", "unknown exception");
        }
    }
    if (h.done() || s.stop_requested || !s.life->alive) {
        h.destroy();
        s.handle = {};
    }
}

void Engine::stop_sequences(const Component& owner, std::string_view name, bool all) {
    for (auto& s : sequences_) {
        if (s.owner != &owner || !s.handle || !(all || s.name == name)) continue;
        if (s.running) {
            s.stop_requested = true;  // it ends when it next waits
        } else {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

bool Engine::is_sequence_running(const Component& owner, std::string_view name) const {
    for (auto& s : sequences_)
        if (s.owner == &owner && s.handle && !s.stop_requested && s.name == name) return true;
    return false;
}

void Engine::run_sequences(bool end_of_frame) {
    in_eof_phase_ = end_of_frame;
    std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceSlot& s = sequences_[i];
        if (!s.handle || s.running || !s.life->alive) continue;
        const WaitState& w = s.handle.promise().wait;
        bool later_frame = frame_count_ > w.frame;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::EndOfFrame:
                ready = end_of_frame && (later_frame || w.until == 0.0);
                break;
            case WaitKind::GameTime:
                ready = !end_of_frame && later_frame && time_ + 1e-9 >= w.until;
                break;
            case WaitKind::RealTime:
                ready = !end_of_frame && later_frame && unscaled_time_ + 1e-9 >= w.until;
                break;
            case WaitKind::NextFrame:
                ready = !end_of_frame && later_frame;
                break;
            case WaitKind::Until:
                ready = !end_of_frame && later_frame && w.pred && until_holds(i);
                break;
            case WaitKind::None:
                ready = !end_of_frame;
                break;
        }
        if (ready && sequences_[i].handle) resume(i);
    }
    in_eof_phase_ = false;
}

bool Engine::until_holds(std::size_t i) {
    // Running while it is asked: a predicate that stops its own sequence must not free
    // the frame that holds it.
    sequences_[i].running = true;
    const std::function<bool()>& pred = sequences_[i].handle.promise().wait.pred;
    bool holds = false, failed = true;
    Component* owner = sequences_[i].owner;
    guarded(owner, "until", [&] {
        holds = pred();
        failed = false;
    });
    // The predicate may have started sequences (growing the vector): index again.
    SequenceSlot& s = sequences_[i];
    s.running = false;
    if (failed || s.stop_requested || !s.life->alive) {
        s.handle.destroy();  // a predicate that fails ends its sequence, as a step that fails
        s.handle = {};
        return false;
    }
    return holds;
}

// ---------------------------------------------------------------- physics

void Engine::register_collider(Collider& c) {
    contacts_->add(c, broad_phase_->add(c));
}
void Engine::unregister_collider(Collider& c) {
    contacts_->remove(c);
    broad_phase_->remove(c);
}

// ---------------------------------------------------------------- scenes

const BuildListEntry* Engine::resolve(std::string_view name) {
    const BuildListEntry* e = build_list_.by_name(name);
    if (!e)
        log_.errorf("Scene '{}' couldn't be loaded because it has not been added to the build list",
                    name);
    return e;
}

const BuildListEntry* Engine::resolve(int build_index) {
    const BuildListEntry* e = build_list_.by_index(build_index);
    if (!e)
        log_.errorf(
            "Scene with build index {} couldn't be loaded because it is not in the build list",
            build_index);
    return e;
}

bool Engine::load_scene(std::string_view name) {
    const BuildListEntry* e = resolve(name);
    if (e) pending_load_ = e->index;
    return e != nullptr;
}

bool Engine::load_scene(int build_index) {
    const BuildListEntry* e = resolve(build_index);
    if (e) pending_load_ = e->index;
    return e != nullptr;
}

std::shared_ptr<SceneLoadOperation> Engine::load_scene_async(std::string_view name) {
    const BuildListEntry* e = resolve(name);
    return e ? start_async_load(e->index) : nullptr;
}

std::shared_ptr<SceneLoadOperation> Engine::load_scene_async(int build_index) {
    const BuildListEntry* e = resolve(build_index);
    return e ? start_async_load(e->index) : nullptr;
}

std::shared_ptr<SceneLoadOperation> Engine::start_async_load(int index) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->index_ = index;
    async_loads_.push_back(op);
    return op;
}

void Engine::apply_pending_load() {
    // Only what was asked for before this frame: a load asked for while the new scene is
    // built and woken waits for the next frame, whichever way that scene came.
    const std::optional<int> requested = std::exchange(pending_load_, std::nullopt);
    // Background loads: the content is ready one frame after the request (progress 0.9);
    // the swap waits for activation to be allowed.
    for (std::size_t k = 0; k < async_loads_.size(); ++k) {
        auto op = async_loads_[k];
        if (op->progress_ < 0.9f) {
            op->progress_ = 0.9f;
            continue;
        }
        if (op->allow_scene_activation && !requested) {
            async_loads_.erase(async_loads_.begin() + static_cast<std::ptrdiff_t>(k));
            swap_scene(op->index_);
            op->progress_ = 1.0f;
            op->done_ = true;
            break;  // one scene change per frame
        }
    }
    if (requested) swap_scene(*requested);
}

void Engine::load_scene_now(int build_index) {
    release_destroyed();
    if (resolve(build_index)) swap_scene(build_index);
}

void Engine::swap_scene(int index) {
    if (active_) unload(*active_, true);
    active_.reset();
    const BuildListEntry* found = build_list_.by_index(index);
    if (!found) return;
    BuildListEntry entry = *found;  // the builder may change the build list
    active_ = std::make_unique<Scene>(*this, entry.name, index);
    Scene& scene = *active_;
    try {
        if (entry.builder) entry.builder(scene);
    } catch (const std::exception& e) {
        log_.errorf("building scene \"{}\" failed: {}", entry.name, e.what());
    }
    scene.activated_ = true;
    // Wake the roots from a snapshot: a waking object may leave the scene (kept across
    // loads), be destroyed, or make new roots (which wake as they are made).
    std::vector<Ref<GameObject>> roots;
    roots.reserve(scene.roots_.size() + persistent_->roots_.size());
    for (auto& r : scene.roots_) roots.emplace_back(*r);
    // Objects the builder moved to the kept scene have not woken yet either.
    for (auto& r : persistent_->roots_) roots.emplace_back(*r);
    for (auto& r : roots)
        if (GameObject* o = r.get(); o && !o->parent()) o->refresh_active(true);
}

void Engine::unload(Scene& scene, bool /*keep_persistent*/) {
    // Hide everything (on_disable), then destroy (on_destroy), last root first.
    scene.for_each_object([](GameObject& o) { o.destroying_ = true; });
    for (std::size_t i = scene.roots_.size(); i-- > 0;) scene.roots_[i]->refresh_active(false);
    scene.for_each_object([this](GameObject& o) {
        for (auto& c : o.components_)
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                guarded(c.get(), "on_destroy", [&] { c->on_destroy(); });
            }
    });
    while (!scene.roots_.empty()) scene.roots_.pop_back();
}

void Engine::dont_destroy_on_load(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent()) root = root->parent();
    Scene& from = root->scene();
    if (&from == persistent_.get()) return;
    for (auto it = from.roots_.begin(); it != from.roots_.end(); ++it)
        if (it->get() == root) {
            std::unique_ptr<GameObject> moved = std::move(*it);
            from.roots_.erase(it);
            std::vector<GameObject*> stack{moved.get()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->scene_ = persistent_.get();
                for (auto& c : o->children_) stack.push_back(c.get());
            }
            persistent_->roots_.push_back(std::move(moved));
            return;
        }
}

std::vector<Scene*> Engine::loaded_scenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    out.push_back(persistent_.get());
    return out;
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        s->for_each_object([&](GameObject& o) {
            if (!found && o.active_in_hierarchy() && o.name() == name) found = &o;
        });
        if (found) break;
    }
    return found;
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(GameObject& obj) {
    doomed_objects_.push_back(Ref<GameObject>(obj));
}
void Engine::destroy(Component& c) {
    doomed_components_.push_back(Ref<Component>(c));
}
void Engine::destroy_immediate(GameObject& obj) {
    destroy_now(obj);
}

void Engine::destroy_now(GameObject& obj) {
    if (obj.destroying_) return;  // already being destroyed (a hook of its own, or its scene)
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    for (GameObject* o : all) o->destroying_ = true;
    obj.refresh_active(false);
    for (GameObject* o : all)
        // Indexes: an on_destroy may add components.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            const bool woke = c.awoken_ && !c.destroyed_;
            c.destroyed_ = true;  // also the ones that never woke: nothing reaches them now
            if (woke) guarded(&c, "on_destroy", [&] { c.on_destroy(); });
        }
    for (GameObject* o : all) {
        o->mark_dead();
        for (auto& c : o->components_) c->mark_dead();
    }
    auto& list = obj.parent_ ? obj.parent_->children_ : obj.scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &obj) {
            std::unique_ptr<GameObject> gone = std::move(*it);
            list.erase(it);
            // Game code is running (maybe on this very object): keep the memory for now.
            if (callback_depth_ > 0) destroyed_.push_back(std::move(gone));
            return;  // else this frees the object, its children and components
        }
}

void Engine::release_destroyed() {
    if (callback_depth_ == 0) destroyed_.clear();
}

void Engine::finish_destroys() {
    while (!doomed_components_.empty() || !doomed_objects_.empty()) {
        auto comps = std::move(doomed_components_);
        doomed_components_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& o = *c->owner_;
            if (c->enable_called_) {
                c->enable_called_ = false;
                guarded(c, "on_disable", [&] { c->on_disable(); });
            }
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                guarded(c, "on_destroy", [&] { c->on_destroy(); });
            }
            for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
                if (it->get() == c) {
                    o.components_.erase(it);
                    break;
                }
        }
        auto objs = std::move(doomed_objects_);
        doomed_objects_.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.get()) destroy_now(*o);
    }
    release_destroyed();
}

void Engine::send_application_pause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || !c->owner_->active_in_hierarchy()) continue;
        guarded(c, "on_application_pause", [&] { c->on_application_pause(paused); });
    }
}

}  // namespace rr::platform
