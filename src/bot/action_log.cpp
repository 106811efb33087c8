/*
 * Keeps the latest action lines in a fixed ring and prints them to standard error when the process
 * crashes. A CrashReport points file-wide state at the log and seed for its signal handler, and
 * puts the former handlers back when destroyed. The crash path formats on the stack and prints
 * with write(), since a signal may arrive in the middle of an allocation.
 */
#include "bot/action_log.hpp"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace rr::bot {

void ActionLog::add(std::string_view line) {
    // count_ keeps growing past the ring's size; its remainder picks the slot, so a full ring
    // loses its oldest line.
    auto& slot = lines_[count_ % kKept];
    const std::size_t n = line.size() < kLineLength - 1 ? line.size() : kLineLength - 1;
    line.copy(slot.data(), n);
    slot[n] = '\0';
    ++count_;
}

std::string ActionLog::text() const {
    std::string out;
    for (std::size_t i = count_ - size(); i < count_; ++i) {
        out += "  ";
        out += lines_[i % kKept].data();
        out += '\n';
    }
    return out;
}

namespace {

void put(int fd, const char* s) {
    std::size_t left = strlen(s);
    // write() may take only part of the text; the loop sends the rest.
    while (left > 0) {
        const ssize_t n = ::write(fd, s, left);
        if (n <= 0) return;
        s += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Decimal digits of `v` into `buf` (at least 21 bytes), without allocating.
const char* decimal(std::uint64_t v, char* buf) {
    // Digits go in from the back: 407 stores 7, 0, 4 and returns the address of the 4. The largest
    // value's 20 digits and the terminator fill 21 bytes.
    char* p = buf + 20;
    *p = '\0';
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    return p;
}

}  // namespace

void ActionLog::write_to(int fd, std::uint64_t seed, const char* why) const {
    char digits[21];
    put(fd, "monkey: ");
    put(fd, why);
    put(fd, ", seed ");
    put(fd, decimal(seed, digits));
    put(fd, "; the last actions:\n");
    for (std::size_t i = count_ - size(); i < count_; ++i) {
        put(fd, "  ");
        put(fd, lines_[i % kKept].data());
        put(fd, "\n");
    }
}

// ---------------------------------------------------------------- crashes

namespace {

const ActionLog* g_log = nullptr;
std::uint64_t g_seed = 0;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];

void on_fatal_signal(int sig) {
    if (g_log) g_log->write_to(STDERR_FILENO, g_seed, "crashed");
    // Keeps the sanitizers' death callback, which may follow, from printing the list again.
    g_log = nullptr;
    // Hand the signal to whoever had it before (the sanitizers' reporter, or the default
    // death), and raise it again.
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        if (kSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    // The signal is blocked while its handler runs, so this one reaches the restored handler after
    // the return.
    raise(sig);
}

#if defined(__SANITIZE_ADDRESS__)
void on_sanitizer_death() {
    if (g_log) g_log->write_to(STDERR_FILENO, g_seed, "stopped by the sanitizers");
    g_log = nullptr;
}
#endif

}  // namespace

CrashReport::CrashReport(const ActionLog& log, std::uint64_t seed) {
    // Set before any handler is installed, as a signal may come at once. The log must outlive this
    // object.
    g_log = &log;
    g_seed = seed;
    struct sigaction on {};
    on.sa_handler = on_fatal_signal;
    sigemptyset(&on.sa_mask);
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        sigaction(kSignals[i], &on, &g_previous[i]);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(on_sanitizer_death);
#endif
}

CrashReport::~CrashReport() {
    for (std::size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    g_log = nullptr;
}

}  // namespace rr::bot
