#pragma once
// The components' delayed calls (timers on game time) and their running sequences (the
// coroutines, with what each waits for), resumed at their turns of the frame.

#include "engine/object.hpp"
#include "engine/sequence.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

class Component;
class Destruction;
class Engine;

class Scheduler {
  public:
    Scheduler(Engine& engine, Destruction& destruction);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule_invoke(Component& owner, std::string name, double delay, double rate,
                         std::function<void()> fn);
    void cancel_invokes(const Component& owner, std::string_view name, bool all);
    bool is_invoking(const Component& owner, std::string_view name) const;
    // The due calls, in the order they were asked for.
    void run_timers();

    void start_sequence(Component& owner, std::string name, Sequence seq);
    void stop_sequences(const Component& owner, std::string_view name, bool all);
    bool is_sequence_running(const Component& owner, std::string_view name) const;
    // Resumes the sequences whose wait is over: in the frame's sequence turn, or (with
    // `end_of_frame`) those waiting for the end of the frame.
    void run_sequences(bool end_of_frame);
    bool in_end_of_frame_phase() const { return in_eof_phase_; }
    // The component is going: its sequences not running now end here.
    void drop_sequences_of(const Component& owner);
    // Every sequence ends (the engine is ending).
    void end_all_sequences();
    // Forgets the calls and sequences that are over.
    void compact();

  private:
    struct Timer {
        Component* owner;
        std::shared_ptr<LifeToken> life;
        std::string name;
        double due;
        double rate;  // < 0: one shot
        std::shared_ptr<std::function<void()>> fn;
        bool cancelled = false;
    };
    struct SequenceSlot {
        Component* owner;
        std::shared_ptr<LifeToken> life;
        std::string name;
        Sequence::Handle handle;
        bool stop_requested = false;
        bool running = false;
    };

    void resume(std::size_t slot);
    bool until_holds(std::size_t slot);

    Engine& engine_;
    Destruction& destruction_;
    std::vector<Timer> timers_;
    std::vector<SequenceSlot> sequences_;
    bool in_eof_phase_ = false;
};

}  // namespace rr::platform
