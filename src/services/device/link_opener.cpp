#include "services/device/link_opener.hpp"

#include "services/device/links.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace rr::platform {

bool is_openable_link(std::string_view url) {
    // Spaces inside are harmless (a publisher search has them); at either end they are not
    // part of a link.
    if (url.empty() || url.front() == ' ' || url.back() == ' ') return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) return false;
        scheme += static_cast<char>(std::tolower(c));
    }
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    std::string_view rest = url.substr(colon + 1);
    // A host (or the store's page name) after "//".
    return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
}

DesktopLinkOpener::DesktopLinkOpener(Log& log, bool launch, std::string program)
    : log_(log), launch_(launch), program_(std::move(program)) {}

void DesktopLinkOpener::open(const std::string& url) {
    LinkDecision decision;
    if (!is_openable_link(url)) {
        decision = LinkDecision::Refused;
        log_.errorf("open link refused: \"{}\": only http, https and market links are opened",
                    without_password(url));
    } else if (!launch_) {
        decision = LinkDecision::Logged;
        log_.infof("open link: {} (not opened; run with --open-links to open links)",
                   without_password(url));
    } else {
        // The opener gets the whole link; the log never shows a password.
        std::string error;
        if (start(url, error)) {
            decision = LinkDecision::Opened;
            log_.infof("open link: {}", without_password(url));
        } else {
            decision = LinkDecision::Failed;
            log_.errorf("open link: {}: cannot start {}: {}", without_password(url), program_,
                        error);
        }
    }
    requests_.push_back({url, decision});
}

// Starts `program url` detached: a middle child forks the opener and leaves at once, so
// nothing is left to reap and the game thread waits only for the exec to happen.
bool DesktopLinkOpener::start(const std::string& url, std::string& error) {
#ifdef __EMSCRIPTEN__
    // In the browser a link opens in a new tab, cut off from the game's page.
    const int opened = EM_ASM_INT(
        {
            const tab = window.open(UTF8ToString($0), "_blank");
            if (!tab) return 0;
            tab.opener = null;
            return 1;
        },
        url.c_str());
    if (!opened) error = "the browser refused to open a tab";
    return opened != 0;
#endif
    // Everything the children need is made before fork: after it only async-signal-safe
    // calls. The link begins with its scheme's letter, so the opener never takes it for
    // an option.
    std::string prog = program_;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};

    int status_pipe[2];
    if (::pipe2(status_pipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    pid_t middle = ::fork();
    if (middle < 0) {
        error = std::strerror(errno);
        ::close(status_pipe[0]);
        ::close(status_pipe[1]);
        return false;
    }
    if (middle == 0) {
        ::close(status_pipe[0]);
        pid_t opener = ::fork();
        if (opener == 0) {
            ::setsid();
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::execvp(argv[0], argv);
            int e = errno;
            [[maybe_unused]] ssize_t w = ::write(status_pipe[1], &e, sizeof e);
            ::_exit(127);
        }
        if (opener < 0) {
            int e = errno;
            [[maybe_unused]] ssize_t w = ::write(status_pipe[1], &e, sizeof e);
        }
        ::_exit(0);
    }
    ::close(status_pipe[1]);
    int st = 0;
    while (::waitpid(middle, &st, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; a failed one sends its errno.
    int child_errno = 0;
    ssize_t n;
    do {
        n = ::read(status_pipe[0], &child_errno, sizeof child_errno);
    } while (n < 0 && errno == EINTR);
    ::close(status_pipe[0]);
    if (n == static_cast<ssize_t>(sizeof child_errno)) {
        error = std::strerror(child_errno);
        return false;
    }
    return true;
}

}  // namespace rr::platform
