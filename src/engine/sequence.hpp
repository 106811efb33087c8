#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the engine.
//
//   Sequence Typing() {
//       for (char c : line) { text->text += c; co_await wait_seconds(0.05); }
//   }
//   start_sequence("Typing", Typing());
//
// A sequence runs synchronously up to its first wait when started. A wait never ends
// in the frame it began. Game-time waits stop while the time scale is 0; real-time
// waits do not.
//
// The rule for what goes inside `co_await`: g++ 12 destroys twice a temporary object
// with a destructor built inside a co_await expression (a lambda that captures a
// std::string, a Ref or a shared_ptr: a double free, or a reference released once too
// often when the sequence stops). So until() refuses such a temporary at compile time:
// name the predicate first, and until() copies it into the awaiter before the wait.
//
//   auto arrived = [name] { return find(name) != nullptr; };
//   co_await until(arrived);
//
// Lambdas that capture only pointers, references or numbers (`[this]`, `[&]`) may stay
// in place. Arguments built by calling a function or a constructor (`wait_for(op)`,
// `wait_seconds(0.5)`) are not affected.

#include <cmath>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace rr::platform {

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;          // game or real time at which the wait ends
    std::uint64_t frame = 0;     // frame in which the wait began
    std::function<bool()> pred;  // for Until
};

class Sequence {
  public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Filled in by the engine: current game time, real time and frame number.
double sequence_game_time();
double sequence_real_time();
std::uint64_t sequence_frame();
bool sequence_in_end_of_frame();

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> pred;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        WaitState& w = h.promise().wait;
        w.kind = kind;
        w.frame = sequence_frame();
        w.pred = std::move(pred);
        double s = std::isnan(seconds) ? 0.0 : seconds;  // a bad length waits one frame
        if (kind == WaitKind::GameTime) w.until = sequence_game_time() + s;
        if (kind == WaitKind::RealTime) w.until = sequence_real_time() + s;
        // An end-of-frame wait begun during the end-of-frame phase waits for the next one.
        if (kind == WaitKind::EndOfFrame) w.until = sequence_in_end_of_frame() ? 1.0 : 0.0;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter until_awaiter(std::function<bool()> pred) {
    return {WaitKind::Until, 0.0, std::move(pred)};
}
}  // namespace detail

// A predicate until() may take where it stands: a named one (copied), or a temporary
// with nothing to destroy. See the rule at the top of this file.
template <class F>
concept SafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

// Waits `seconds` of game time (scaled, stopped at time scale 0).
inline detail::WaitAwaiter wait_seconds(double seconds) {
    return {WaitKind::GameTime, seconds, {}};
}
// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter wait_realtime(double seconds) {
    return {WaitKind::RealTime, seconds, {}};
}
// Resumes in the next frame, after its updates.
inline detail::WaitAwaiter next_frame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
// Resumes at the end of the frame (the current one if not yet past it, else the next).
inline detail::WaitAwaiter end_of_frame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
// Resumes in the first later frame in which `pred` holds, checked once per frame. A
// predicate that throws is logged and ends the sequence.
template <class F>
requires std::is_invocable_r_v < bool, std::remove_cvref_t<F>
& > &&SafeInCoAwait<F> detail::WaitAwaiter until(F&& pred) {
    return detail::until_awaiter(std::function<bool()>(std::forward<F>(pred)));
}

// Something that finishes later: a background scene load, a web request.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool is_done() const = 0;
    virtual float progress() const { return is_done() ? 1.0f : 0.0f; }
};

// Waits until the operation reports done. No operation (a load or request that could
// not start, which has said why in the log) waits one frame.
inline detail::WaitAwaiter wait_for(std::shared_ptr<const AsyncOperation> op) {
    if (!op) return next_frame();
    return detail::until_awaiter([op = std::move(op)] { return op->is_done(); });
}

}  // namespace rr::platform
