#pragma once
// The runtime: owns the services, the loaded scenes and every component, and runs the
// frame loop. One frame:
//   1. a pending scene load          2. awake/on_enable/start of new components
//   3. physics steps (fixed_update, then trigger enter/stay/exit) from scaled time
//   4. update                         5. due delayed calls, then sequences
//   6. late_update                    7. end-of-frame waits
//   8. main-thread queue and pollers (web requests)   9. deferred destruction
// The engine is the face game code talks to; the work is done by its parts, each in its
// own file with its own state: the component registry, the scheduler (delayed calls and
// sequences), the broad phase and the contacts (physics/), the scene loader, destruction,
// and the service registry for the services built on the engine.

#include "engine/application.hpp"
#include "engine/audio.hpp"
#include "engine/build_settings.hpp"
#include "engine/clock.hpp"
#include "engine/component.hpp"
#include "engine/destruction.hpp"
#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/main_thread_queue.hpp"
// Not needed here; kept for the game code that finds the colliders through this header.
#include "engine/physics/physics.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sequence.hpp"
#include "engine/service_registry.hpp"
#include "engine/settings_store.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

class BroadPhase;
struct ColliderAtStep;
class Canvas;
class Collider;
class ComponentRegistry;
class Contacts;
class SceneLoader;
class Scheduler;

// A background scene load. Progress climbs to 0.9 and holds there while activation is
// not allowed; once allowed, the scene replaces the current one at the start of a frame.
class SceneLoadOperation : public AsyncOperation {
  public:
    bool allow_scene_activation = true;
    bool is_done() const override { return done_; }
    float progress() const override { return progress_; }

  private:
    friend class SceneLoader;
    int index_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
};

class Engine {
  public:
    explicit Engine(BuildList build_list = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to; the most recently constructed one still alive.
    static Engine& current();
    static bool has_current();

    // --- Services.
    Log& log() { return log_; }
    SettingsStore& prefs() { return *prefs_; }
    void set_settings_store(std::unique_ptr<SettingsStore> store);
    Application& app() { return app_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }
    MainThreadQueue& main_thread() { return main_thread_; }
    const UtcClock& utc() const { return *utc_; }
    void set_utc_clock(std::unique_ptr<UtcClock> c) { utc_ = std::move(c); }
    const RealClock& real_clock() const { return *clock_; }
    // The real-time clock pacing frames; tests and scripts use a ManualRealClock.
    void set_real_clock(std::unique_ptr<RealClock> c);
    // Called once per frame in step 8, for services that poll (web requests).
    void add_poller(std::function<void()> poll) {
        if (poll) pollers_.push_back(std::make_unique<std::function<void()>>(std::move(poll)));
    }
    // Services of the code built on the engine (web requests, cloud, ads), by type.
    ServiceRegistry& services() { return services_; }
    // The build's settings (links, pass phrase, ad identifiers), read once at start-up.
    BuildSettings& build_settings() { return build_settings_; }
    float master_volume = 1.0f;
    AudioState audio;

    // --- Time. Its bounds keep game time finite and every run the same run:
    //   - the time scale is 0 to kMaxTimeScale (a negative one reads as 0; one above the
    //     ceiling, or not a number, is refused with an error line);
    //   - a fixed step (`step`, what the host runs at 1/fps) is 0 to kMaxStep seconds of
    //     real time and advances game time by exactly that times the scale, with every
    //     physics step it covers;
    //   - a frame of the real clock (`frame`) counts at most 1/3 s of it and runs at most
    //     17 physics steps, dropping the backlog, so a stall does not snowball.
    static constexpr double kMaxTimeScale = 100.0;
    static constexpr double kMaxStep = 1.0;
    double time() const { return time_; }
    double unscaled_time() const { return unscaled_time_; }
    double delta_time() const { return delta_; }
    double unscaled_delta_time() const { return unscaled_delta_; }
    double fixed_delta_time() const { return fixed_delta_; }
    double time_scale() const { return time_scale_; }
    void set_time_scale(double s);
    std::uint64_t frame_count() const { return frame_count_; }

    // --- Frames.
    // Runs one frame with the real time elapsed since the last frame on the real clock.
    void frame();
    // Runs one frame of exactly `real_seconds` (0 to kMaxStep), advancing a ManualRealClock
    // by as much; a length out of range is logged and runs no frame.
    void step(double real_seconds);
    // Runs frames of `1/fps` real seconds until `seconds` of real time are covered.
    void run_for(double seconds, double fps = 60.0);

    // --- Scenes.
    const BuildList& build_list() const;
    void set_build_list(BuildList list);
    // Replaces the loaded scene at the start of the next frame. An unknown name or index
    // logs an error and changes nothing.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    // A background load; an unknown scene logs an error and gives no operation (which
    // wait_for takes as a wait of one frame).
    std::shared_ptr<SceneLoadOperation> load_scene_async(std::string_view name);
    std::shared_ptr<SceneLoadOperation> load_scene_async(int build_index);
    // Loads at once, without waiting for a frame (host start-up, tests).
    void load_scene_now(int build_index);
    Scene* active_scene() const;
    // The scene objects kept across loads live here.
    Scene& persistent_scene();
    const Scene& persistent_scene() const;
    void dont_destroy_on_load(GameObject& root);
    // Loaded scenes in search order: the active one, then the persistent one.
    std::vector<Scene*> loaded_scenes() const;

    // --- Look-ups.
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const {
        T* found = nullptr;
        for (Scene* s : {active_scene(), kept_scene()}) {
            if (!s) continue;
            s->for_each_object([&](GameObject& o) {
                if (found || (!include_inactive && !o.active_in_hierarchy())) return;
                found = o.get_component<T>();
            });
            if (found) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        for (Scene* s : {active_scene(), kept_scene()}) {
            if (!s) continue;
            s->for_each_object([&](GameObject& o) {
                if (!include_inactive && !o.active_in_hierarchy()) return;
                for (auto& c : o.components())
                    if (!c->destroyed_)
                        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            });
        }
        return out;
    }
    // The first object of that name active in the hierarchy, else nullptr.
    GameObject* find(std::string_view name) const;

    // Canvases that have woken and are not destroyed, in no particular order: the screen's
    // hit test starts from them instead of walking every object.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void register_canvas(Canvas& c) { canvases_.push_back(&c); }
    void unregister_canvas(Canvas& c) { std::erase(canvases_, &c); }

    // --- Destruction: at the end of the current frame (or at once).
    void destroy(GameObject& obj);
    void destroy(Component& c);
    // At once: on_disable and on_destroy run, the object leaves the hierarchy and every
    // reference to it reads empty before this returns. Called from inside a callback (or
    // a sequence), the memory itself is released only once no callback is running, at
    // the start or end of a frame: the code still running on the object, and the
    // dispatch that called it, stay safe and reach nothing more of it.
    void destroy_immediate(GameObject& obj);

    // --- Application pause (the host's focus changes).
    void send_application_pause(bool paused);

    // Runs `fn` as a callback of `c`: an escaping exception is logged with the
    // component's type and the hook name, and swallowed.
    template <class F>
    void guarded(const Component* c, const char* hook, F&& fn) {
        Destruction::CallbackScope scope(destruction_);
        try {
            fn();
        } catch (const std::exception& e) {
            report_failure(c, hook, e.what());
        } catch (...) {
            report_failure(c, hook, "unknown exception");
        }
    }
    void report_failure(const Component* c, const char* hook, const char* what);

    // Internal registration; used by components and colliders.
    void register_component(Component& c);
    void unregister_component(Component& c);
    void register_collider(Collider& c);
    void unregister_collider(Collider& c);
    // The 3D colliders of the last physics step that were active and enabled and whose world
    // boxes meet the box from `lo` to `hi`, with their shapes then (a collider that stands
    // still is where it was), in order of ids; the list holds until the next call or step.
    // Call `collider_alive` before using a collider.
    std::span<const ColliderAtStep* const> colliders_near(glm::vec3 lo, glm::vec3 hi) const;
    // The physics' view of its colliders (which stand still, which move).
    const BroadPhase& broad_phase() const { return *broad_phase_; }
    bool collider_alive(const Collider* c, std::uint32_t id) const;
    void queue_start(Component& c);
    void schedule_invoke(Component& owner, std::string name, double delay, double rate,
                         std::function<void()> fn);
    void cancel_invokes(const Component& owner, std::string_view name, bool all);
    bool is_invoking(const Component& owner, std::string_view name) const;
    void start_sequence(Component& owner, std::string name, Sequence seq);
    void stop_sequences(const Component& owner, std::string_view name, bool all);
    bool is_sequence_running(const Component& owner, std::string_view name) const;
    bool in_end_of_frame_phase() const;

  private:
    void run_frame(double real_seconds, bool capped);
    // The kept scene, or nullptr once the engine has begun to end.
    Scene* kept_scene() const;

    Log log_;
    BuildSettings build_settings_;
    std::unique_ptr<SettingsStore> prefs_;
    Application app_;
    Input input_;
    Random random_;
    MainThreadQueue main_thread_;
    std::unique_ptr<RealClock> clock_;
    std::unique_ptr<UtcClock> utc_;
    // Boxed so a poller may add pollers while it runs.
    std::vector<std::unique_ptr<std::function<void()>>> pollers_;
    // After the members above, which its services may use to the end; ended after the
    // parts below, and so after the scenes.
    ServiceRegistry services_;

    double time_ = 0, unscaled_time_ = 0, delta_ = 0, unscaled_delta_ = 0;
    double fixed_delta_ = 0.02, time_scale_ = 1.0, accumulator_ = 0, last_real_ = 0;
    std::uint64_t frame_count_ = 0;
    std::vector<Canvas*> canvases_;

    // The parts of the runtime, each with its own state.
    Destruction destruction_;
    std::unique_ptr<ComponentRegistry> components_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<BroadPhase> broad_phase_;
    std::unique_ptr<Contacts> contacts_;
    std::unique_ptr<SceneLoader> scenes_;
    Engine* previous_current_ = nullptr;
};

// Shorthands for game code.
inline Engine& engine() {
    return Engine::current();
}
inline SettingsStore& prefs() {
    return Engine::current().prefs();
}
inline Log& game_log() {
    return Engine::current().log();
}

}  // namespace rr::platform
