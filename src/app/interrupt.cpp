#include "app/interrupt.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace rr::app {

namespace {

// Read and cleared by the game thread, the line editor and the window's console reader;
// set by the handler on whichever thread the signal lands.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
int g_wake[2] = {-1, -1};
struct sigaction g_previous {};

extern "C" void on_interrupt(int) {
    const int saved = errno;
    g_interrupted.store(true);
    if (g_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &byte, 1);  // full: already awake
    }
    errno = saved;
}

void drain_wake_pipe() {
    if (g_wake[0] < 0) return;
    char bytes[64];
    while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

InterruptGuard::InterruptGuard() {
    // Made once and kept: a reader may still be waiting on it as a guard ends.
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
    clear_interrupt();
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // Reads on other threads (the window console's reader, a worker) go on as if nothing
    // happened; the readers that must notice wait on the pipe too.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &g_previous);
}

InterruptGuard::~InterruptGuard() {
    sigaction(SIGINT, &g_previous, nullptr);
    clear_interrupt();
}

bool interrupt_pending() {
    return g_interrupted.load();
}

void clear_interrupt() {
    g_interrupted.store(false);
    drain_wake_pipe();
}

void drain_interrupt_wakeups() {
    drain_wake_pipe();
}

int interrupt_wake_fd() {
    return g_wake[0];
}

}  // namespace rr::app
