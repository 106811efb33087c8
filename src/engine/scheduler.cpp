/*
 * Runs components' delayed calls and coroutines in passes over two lists. Each slot holds its
 * owner's pointer and life token, and a pass checks the token first, since the owner may be gone.
 * Code run in a pass can add or end entries, so passes go by index up to the count at their start,
 * and ended entries are just marked or emptied. compact() erases them later and must not be called
 * within a pass, where it would shift the indexes.
 */
#include "engine/scheduler.hpp"

#include "engine/destruction.hpp"
#include "engine/engine.hpp"

#include <cmath>

namespace rr::platform {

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

Scheduler::Scheduler(Engine& engine, Destruction& destruction)
    : engine_(engine), destruction_(destruction) {
    timers_.reserve(64);
    sequences_.reserve(64);
}

Scheduler::~Scheduler() {
    end_all_sequences();
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::schedule_invoke(Component& owner, std::string name, double delay, double rate,
                                std::function<void()> fn) {
    if (!fn) return;
    // A NaN, infinite or negative delay becomes 0, due at the next pass.
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    timers_.push_back({&owner, owner.life(), std::move(name), engine_.time() + delay, rate,
                       std::make_shared<std::function<void()>>(std::move(fn))});
}

void Scheduler::cancel_invokes(const Component& owner, std::string_view name, bool all) {
    for (auto& t : timers_)
        if (t.owner == &owner && (all || t.name == name)) t.cancelled = true;
}

bool Scheduler::is_invoking(const Component& owner, std::string_view name) const {
    for (auto& t : timers_)
        if (t.owner == &owner && !t.cancelled && t.life->alive && t.name == name) return true;
    return false;
}

void Scheduler::run_timers() {
    std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Index each time: a call may schedule more and grow the vector.
        if (timers_[i].cancelled || !timers_[i].life->alive || engine_.time() + 1e-9 < timers_[i].due)
            continue;
        Component* owner = timers_[i].owner;
        // Settled before the call, so a one-shot no longer counts as pending while it runs.
        // Repeats step from the due time, not from now, and so don't drift: due 1.0 with rate 0.5,
        // run at 1.02, is next due at 1.5. A timer runs at most once per pass, so a long frame is
        // caught up over later ones.
        if (timers_[i].rate < 0)
            timers_[i].cancelled = true;
        else
            timers_[i].due += timers_[i].rate;
        // Hold the call: it may schedule more (growing the vector) or cancel itself.
        std::shared_ptr<std::function<void()>> call = timers_[i].fn;
        engine_.guarded(owner, "invoke", *call);
    }
}

// ---------------------------------------------------------------- sequences

void Scheduler::start_sequence(Component& owner, std::string name, Sequence seq) {
    if (!seq.valid()) return;
    // Returning early lets seq destroy the coroutine, none of whose body has run, as it is created
    // suspended.
    if (!owner.owner_) {
        engine_.log().errorf(
            "{}: sequence \"{}\" couldn't be started because it belongs to no game object",
            owner.type_name(), name);
        return;
    }
    if (!owner.owner_->active_in_hierarchy() || owner.destroyed_) {
        engine_.log().errorf(
            "{}: sequence \"{}\" couldn't be started because the game object \"{}\" is inactive",
            owner.type_name(), name, owner.owner_->name());
        return;
    }
    // Set before the first step, because stopping and querying skip a component without it, and
    // that step may do either to its own sequence.
    owner.ran_sequences_ = true;
    sequences_.push_back({&owner, owner.life(), std::move(name), seq.release()});
    resume(sequences_.size() - 1);
}

void Scheduler::resume(std::size_t i) {
    sequences_[i].running = true;
    Sequence::Handle h = sequences_[i].handle;
    {
        Destruction::CallbackScope scope(destruction_);
        h.resume();
    }
    // The vector may have grown while the sequence ran: index again.
    SequenceSlot& s = sequences_[i];
    s.running = false;
    // An exception that escapes the body leaves the coroutine at its final suspend point, so
    // done() below is true and the frame is freed after the report.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            engine_.report_failure(s.life->alive ? s.owner : nullptr, "sequence", e.what());
        } catch (...) {
            engine_.report_failure(s.life->alive ? s.owner : nullptr, "sequence",
                                   "unknown exception");
        }
    }
    // While it ran, a stop or the owner's end could only be noted; now it is suspended and its
    // frame can be destroyed.
    if (h.done() || s.stop_requested || !s.life->alive) {
        h.destroy();
        s.handle = {};
    }
}

void Scheduler::stop_sequences(const Component& owner, std::string_view name, bool all) {
    if (!owner.ran_sequences_) return;  // hiding or unloading a scene asks every component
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

bool Scheduler::is_sequence_running(const Component& owner, std::string_view name) const {
    if (!owner.ran_sequences_) return false;
    for (auto& s : sequences_)
        if (s.owner == &owner && s.handle && !s.stop_requested && s.name == name) return true;
    return false;
}

void Scheduler::drop_sequences_of(const Component& owner) {
    if (!owner.ran_sequences_) return;
    // A running one is left to resume() or until_holds(), which frees it on seeing the token dead.
    for (auto& s : sequences_)
        if (s.owner == &owner && s.handle && !s.running) {
            s.handle.destroy();
            s.handle = {};
        }
}

void Scheduler::end_all_sequences() {
    // Running slots are not spared, so this must not be called from inside a sequence: only a
    // suspended coroutine may be destroyed.
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
}

void Scheduler::run_sequences(bool end_of_frame) {
    in_eof_phase_ = end_of_frame;
    std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceSlot& s = sequences_[i];
        if (!s.handle || s.running || !s.life->alive) continue;
        const WaitState& w = s.handle.promise().wait;
        // The strict comparison keeps a timed wait from ending in the frame it began, so even 0
        // seconds takes a frame.
        bool later_frame = engine_.frame_count() > w.frame;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::EndOfFrame:
                // Here until is a flag: 0 if the wait began before the end-of-frame phase, 1 if
                // within it. Begun in frame 7, the first resumes at the end of frame 7, the second
                // at the end of frame 8.
                ready = end_of_frame && (later_frame || w.until == 0.0);
                break;
            case WaitKind::GameTime:
                ready = !end_of_frame && later_frame && engine_.time() + 1e-9 >= w.until;
                break;
            case WaitKind::RealTime:
                ready = !end_of_frame && later_frame && engine_.unscaled_time() + 1e-9 >= w.until;
                break;
            case WaitKind::NextFrame:
                ready = !end_of_frame && later_frame;
                break;
            case WaitKind::Until:
                // The predicate is asked last, as it may grow the vector, after which s and w must
                // not be used.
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

bool Scheduler::until_holds(std::size_t i) {
    // Running while it is asked: a predicate that stops its own sequence must not free
    // the frame that holds it.
    sequences_[i].running = true;
    // The predicate lives in the coroutine frame, so this reference holds even if the vector moves
    // its slots.
    const std::function<bool()>& pred = sequences_[i].handle.promise().wait.pred;
    bool holds = false, failed = true;
    Component* owner = sequences_[i].owner;
    engine_.guarded(owner, "until", [&] {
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

void Scheduler::compact() {
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.life->alive; });
    // A slot with a handle stays even if its owner is dead: the handle does not own the frame, so
    // erasing it would leak the coroutine.
    std::erase_if(sequences_, [](const SequenceSlot& s) { return !s.handle && !s.running; });
}

}  // namespace rr::platform
