#include "app/interrupt.hpp"

#include <csignal>

namespace rr::app {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previous {};

extern "C" void on_interrupt(int) {
    g_interrupted = 1;
}

}  // namespace

InterruptGuard::InterruptGuard() {
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read blocked at the prompt returns with EINTR, so the line editor
    // sees the key at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &g_previous);
}

InterruptGuard::~InterruptGuard() {
    sigaction(SIGINT, &g_previous, nullptr);
    g_interrupted = 0;
}

bool interrupt_pending() {
    return g_interrupted != 0;
}

void clear_interrupt() {
    g_interrupted = 0;
}

}  // namespace rr::app
