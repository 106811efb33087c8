/*
 * Connects a component to its object and engine. Enabling and disabling deliver the matching
 * hooks, delayed calls and sequences are handed to the engine with this component as their owner,
 * and messages are looked up by name in the component's own list. A delayed call given only a name
 * goes through that list when it fires, so its handler may be registered after the call is
 * scheduled.
 */
#include "engine/component.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace rr::platform {

Component::~Component() {
    mark_dead();
    // Without an owner there may be no engine pointer to follow, so the owner is tested first.
    if (owner_) engine_->unregister_component(*this);  // the owner's, set with it
}

Engine& Component::current_engine() {
    return Engine::current();
}
const std::string& Component::name() const {
    return owner_->name();
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    note_scene_edit();
    // The new flag is kept even here, but no hook runs while the object is inactive or the
    // component is destroyed.
    if (!owner_ || !owner_->active_in_hierarchy() || destroyed_) return;
    Engine& e = engine();
    if (enabled && !enable_called_) {
        // Set before the hook runs, so an on_enable that disables its own component still gets the
        // matching on_disable.
        enable_called_ = true;
        e.guarded(this, "on_enable", [&] { on_enable(); });
        // A component that has already started is not queued again when it is re-enabled.
        if (!started_) e.queue_start(*this);
    } else if (!enabled && enable_called_) {
        enable_called_ = false;
        e.guarded(this, "on_disable", [&] { on_disable(); });
    }
}

// Uses the dynamic type, so a call through a base reference still names the derived class.
std::string Component::type_name() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns a buffer from malloc, which must go back through free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keeps what follows the last "::", so "rr::platform::Animator" becomes "Animator"; a name
    // without one stays whole.
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    // The negative rate sets a single call apart from a repeating one, whose rate must be above 0.
    engine().schedule_invoke(*this, std::move(name), delay, -1.0, std::move(fn));
}

void Component::invoke(std::string name, double delay) {
    // Copied first, because the name itself is moved away in the next statement while the lambda
    // still needs it later.
    std::string handler = name;
    invoke(std::move(name), delay, [this, handler] {
        if (!receive_message(handler, {}))
            engine().log().errorf("{}: no operation named \"{}\" to invoke", type_name(), handler);
    });
}

void Component::invoke_repeating(std::string name, double delay, double rate,
                                 std::function<void()> fn) {
    // Negating the comparison refuses NaN along with zero and negative rates; the second test
    // refuses infinity.
    if (!(rate > 0) || !std::isfinite(rate)) {
        engine().log().errorf("{}: repeating call \"{}\" needs a rate above 0", type_name(), name);
        return;
    }
    engine().schedule_invoke(*this, std::move(name), delay, rate, std::move(fn));
}

void Component::cancel_invoke(std::string_view name) {
    engine().cancel_invokes(*this, name, false);
}
void Component::cancel_invoke() {
    engine().cancel_invokes(*this, {}, true);
}
bool Component::is_invoking(std::string_view name) const {
    return engine().is_invoking(*this, name);
}

void Component::start_sequence(std::string name, Sequence seq) {
    engine().start_sequence(*this, std::move(name), std::move(seq));
}
void Component::stop_sequence(std::string_view name) {
    engine().stop_sequences(*this, name, false);
}
void Component::stop_all_sequences() {
    engine().stop_sequences(*this, {}, true);
}
bool Component::is_sequence_running(std::string_view name) const {
    return engine().is_sequence_running(*this, name);
}

// Keeps one handler per name: registering a name again replaces its function in place, so the
// first match is the only one.
void Component::on_message(std::string name, MessageHandler handler) {
    for (auto& h : handlers_)
        if (h.name == name) {
            h.fn = std::move(handler);
            return;
        }
    handlers_.push_back({std::move(name), std::move(handler)});
}

void Component::on_message(std::string name, std::function<void()> handler) {
    on_message(std::move(name),
               MessageHandler([h = std::move(handler)](const MessageArg&) { h(); }));
}

bool Component::has_message(std::string_view name) const {
    for (auto& h : handlers_)
        if (h.name == name) return true;
    return false;
}

bool Component::receive_message(std::string_view name, const MessageArg& arg) {
    for (auto& h : handlers_)
        if (h.name == name) {
            // Registering another name can also move the list in memory, so h is not touched once
            // the handler has been called.
            auto fn = h.fn;  // the handler may replace itself
            fn(arg);
            return true;
        }
    return false;
}

}  // namespace rr::platform
