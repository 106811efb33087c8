#pragma once
// Ctrl-C on the console. While an InterruptGuard lives, SIGINT no longer ends the
// program: it only raises a flag that the running command (a wait, frames, wait-until)
// and the line editor look at, and a blocking read returns early.

namespace rr::app {

class InterruptGuard {
  public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// Whether Ctrl-C was pressed since the flag was last cleared.
bool interrupt_pending();
void clear_interrupt();

}  // namespace rr::app
