#pragma once
// Keeps Ctrl-C's signal away from the calling thread while it lives, so the threads the
// game starts (workers, readers, and the resolver threads curl starts from them) never
// take it: the kernel hands SIGINT to a thread that has it unblocked, the console's.

#include <csignal>

namespace rr::platform {

class BlockedInterrupts {
  public:
    BlockedInterrupts() {
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        pthread_sigmask(SIG_BLOCK, &interrupt, &previous_);
    }
    ~BlockedInterrupts() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    BlockedInterrupts(const BlockedInterrupts&) = delete;
    BlockedInterrupts& operator=(const BlockedInterrupts&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace rr::platform
