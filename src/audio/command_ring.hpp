#pragma once
// A fixed ring of commands from one writer thread (the game) to one reader thread (the
// audio callback). Neither side allocates, locks or waits: a full ring refuses the push.

#include "audio/commands.hpp"

#include <array>
#include <atomic>
#include <cstddef>

namespace rr::audio {

template <std::size_t Capacity = 1024>
class CommandRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "a power of two");

  public:
    // Writer: false when the ring is full (the command is not queued).
    bool push(const Command& c) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= Capacity) return false;
        slots_[head & (Capacity - 1)] = c;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Reader: the next command, if any.
    bool pop(Command& c) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        c = slots_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    std::size_t free_slots() const {
        return Capacity - (head_.load(std::memory_order_relaxed) -
                           tail_.load(std::memory_order_acquire));
    }

  private:
    std::array<Command, Capacity> slots_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

using DeviceRing = CommandRing<1024>;

}  // namespace rr::audio
