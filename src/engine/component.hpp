#pragma once
// A behaviour attached to a scene object. The engine calls its hooks in the order
// awake -> on_enable -> start -> (fixed_update, triggers, update, late_update)* ->
// on_disable -> on_destroy. Any exception escaping a hook is logged and swallowed.

#include "engine/block_pool.hpp"
#include "engine/message.hpp"
#include "engine/object.hpp"
#include "engine/sequence.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component : public Object {
  public:
    ~Component() override;
    // Components come from the block pool, as their objects do; sized delete hands back the
    // size of the class actually made.
    static void* operator new(std::size_t size) { return block_pool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        block_pool::release(p, size);
    }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    // The object's engine; for a component that belongs to no object, the current one.
    Engine& engine() const { return engine_ ? *engine_ : current_engine(); }
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;

    // Short type name for log lines ("TriggerManager").
    std::string type_name() const;

    // --- Delayed calls, counted in game time. They run even while this component is
    // disabled or its object hidden, and die with the component.
    void invoke(std::string name, double delay, std::function<void()> fn);
    // Calls this component's own message handler `name`.
    void invoke(std::string name, double delay);
    void invoke_repeating(std::string name, double delay, double rate, std::function<void()> fn);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;

    // --- Timed sequences. They end when the object is deactivated or the component
    // destroyed. Starting one on an inactive object logs an error and drops it.
    void start_sequence(std::string name, Sequence seq);
    void stop_sequence(std::string_view name);
    void stop_all_sequences();
    bool is_sequence_running(std::string_view name) const;

    // --- By-name messages: handlers other code (animation events, the console, native
    // plug-ins) can call by their name.
    using MessageHandler = std::function<void(const MessageArg&)>;
    void on_message(std::string name, MessageHandler handler);
    void on_message(std::string name, std::function<void()> handler);
    bool has_message(std::string_view name) const;
    // Calls the handler; false when this component has none of that name.
    bool receive_message(std::string_view name, const MessageArg& arg);

    // --- Hooks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The frame's three passes: a class that keeps one of these as it is here learns it at
    // its first call, and the pass calls it no more.
    virtual void fixed_update() { hooks_absent_ |= kNoFixedUpdate; }
    virtual void update() { hooks_absent_ |= kNoUpdate; }
    virtual void late_update() { hooks_absent_ |= kNoLateUpdate; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_trigger_enter_2d(Collider& /*other*/) {}
    virtual void on_trigger_stay_2d(Collider& /*other*/) {}
    virtual void on_trigger_exit_2d(Collider& /*other*/) {}
    virtual void on_collision_enter_2d(Collider& /*other*/) {}
    virtual void on_collision_exit_2d(Collider& /*other*/) {}

  protected:
    Component() = default;

  private:
    // The engine and its parts keep the lifecycle flags.
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class Contacts;
    friend class Destruction;
    friend class SceneLoader;
    friend class Scheduler;

    struct Handler {
        std::string name;
        MessageHandler fn;
    };

    static Engine& current_engine();

    // The flags every frame pass reads sit in the spare bytes of the base, beside the table
    // of hooks and the owner, so a pass reads one cache line of most components.
    bool enabled_ = true;
    bool awoken_ = false;
    bool enable_called_ = false;  // on_enable delivered and not yet matched by on_disable
    bool started_ = false;
    bool destroyed_ = false;
    bool ran_sequences_ = false;  // has started a sequence: stops and drops look for its own
    enum : std::uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
    std::uint8_t hooks_absent_ = 0;  // the pass hooks found to be the empty ones above
    GameObject* owner_ = nullptr;
    // The owner's transform and engine, which stay the same while it lives; asked for by
    // nearly every update.
    Transform* transform_ = nullptr;
    Engine* engine_ = nullptr;
    std::uint64_t serial_ = 0;  // registration order, kept by the engine's lists
    // Its slot in the engine's list of every component and in each frame pass's list.
    static constexpr std::uint32_t kUnlisted = 0xffffffffu;
    std::uint32_t listed_at_[4] = {kUnlisted, kUnlisted, kUnlisted, kUnlisted};
    std::uint32_t queued_at_ = kUnlisted;  // its place in the queue of starts
    std::vector<Handler> handlers_;
};

}  // namespace rr::platform
