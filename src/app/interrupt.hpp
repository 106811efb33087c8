#pragma once
// Ctrl-C on the console. While an InterruptGuard lives, SIGINT no longer ends the
// program: it only raises a flag that the running command (a wait, frames, wait-until)
// and the console's readers look at. Whichever thread the kernel hands the signal to, the
// flag is raised and a byte goes down a pipe that the readers wait on beside their input;
// reads elsewhere are restarted, not cut short.

namespace rr::app {

class InterruptGuard {
  public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
};

// Whether Ctrl-C was pressed since the flag was last cleared. Safe from any thread.
bool interrupt_pending();
// Lowers the flag and empties the wake-up pipe.
void clear_interrupt();
// The pipe's end to wait on (readable after a Ctrl-C); -1 when it could not be made.
int interrupt_wake_fd();
// Empties the pipe and leaves the flag as it is, for a reader woken by a stale byte.
void drain_interrupt_wakeups();

}  // namespace rr::app
