/*
 * Runs an HTTP server on the loopback interface for tests. One thread accepts connections and
 * starts a worker for each, which reads a request up to its blank line, looks up the path, waits
 * if told to, answers and closes. The mutex guards the routes, the worker list and the stop flag,
 * while the counters are atomic. Stopping needs two signals: the condition variable ends waits
 * inside workers, and a byte in a pipe ends the acceptor's poll.
 */
#include "support/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace rr::testing {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

int bound_port(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("getsockname failed");
    return ntohs(a.sin_port);
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection the client
// has closed into an error return, where SIGPIPE would end the test program.
void send_all(int fd, const std::string& s) {
    std::size_t sent = 0;
    while (sent < s.size()) {
        ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the system choose a free port, which is read back once the bind has succeeded.
    sockaddr_in a = loopback(0);
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_fd_, 64) != 0)
        throw std::runtime_error("bind/listen failed");
    port_ = bound_port(listen_fd_);
    if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Set under the mutex so that a worker which has just tested the flag and is about to wait
        // cannot miss the notification.
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    [[maybe_unused]] ssize_t w = ::write(wake_[1], "x", 1);
    // The acceptor is joined first: after that nothing adds to workers_, so the loop below can
    // walk it without the lock.
    acceptor_.join();
    for (auto& t : workers_) t.join();
    ::close(listen_fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LoopbackHttpServer::route(std::string path, Answer answer) {
    std::lock_guard lock(mu_);
    routes_[std::move(path)] = std::move(answer);
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::accept_loop() {
    for (;;) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Waits without a timeout; a new connection or the destructor's byte in the pipe wakes it.
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mu_);
        // Finished workers stay in the list until the destructor joins them.
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string request;
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request.find("\r\n\r\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // The condition variable cannot interrupt a poll on a socket, so the wait is cut into 100
        // ms slices and the stop flag is checked between them.
        if (::poll(&p, 1, 100) <= 0) {
            std::lock_guard lock(mu_);
            if (stopping_) break;
            continue;
        }
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving "/a?x=1", and cutting at '?'
    // leaves "/a". Without a '?' find returns npos and the whole path is kept.
    if (auto sp = request.find(' '); sp != std::string::npos) {
        auto end = request.find(' ', sp + 1);
        path = request.substr(sp + 1, end == std::string::npos ? std::string::npos : end - sp - 1);
        path = path.substr(0, path.find('?'));
    }
    ++requests_;
    int now_busy = ++busy_;
    // Raises the peak without losing a concurrent update. A failed exchange reloads `seen`: if
    // this thread has 3 and another has just stored 4, the loop ends and 4 stays.
    for (int seen = peak_; now_busy > seen && !peak_.compare_exchange_weak(seen, now_busy);) {
    }

    Answer answer;
    answer.status = 404;
    answer.body = "no such page";
    {
        std::unique_lock lock(mu_);
        // The answer is copied, so a later route() for the same path does not affect a request
        // already in progress.
        if (auto it = routes_.find(path); it != routes_.end()) answer = it->second;
        if (answer.stall) {
            cv_.wait(lock, [this] { return stopping_; });
        } else if (answer.delay_ms > 0) {
            cv_.wait_for(lock, std::chrono::milliseconds(answer.delay_ms),
                         [this] { return stopping_; });
        }
    }
    // A stalled request gets no bytes even at shutdown, just a closed connection; a delayed one
    // cut short by shutdown is still answered.
    if (!answer.stall) {
        // Extra header lines bring their own line ends, so the last "\r\n" forms the blank line
        // that ends the head.
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                           reason(answer.status) + "\r\nContent-Type: " + answer.content_type +
                           "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                           "\r\nConnection: close\r\n" + answer.headers + "\r\n";
        if (answer.drip_ms <= 0) {
            send_all(fd, head + answer.body);
        } else {
            send_all(fd, head);
            // Paced against a deadline per byte, so a late wake-up on a busy machine is made
            // up at once and the average rate stays the one asked for.
            std::unique_lock lock(mu_);
            auto due = std::chrono::steady_clock::now();
            for (char c : answer.body) {
                due += std::chrono::milliseconds(answer.drip_ms);
                if (cv_.wait_until(lock, due, [this] { return stopping_; })) break;
                if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
            }
        }
    }
    // Lowered before the close, so a client that waits for the connection to end before asking
    // again is not counted as overlapping.
    --busy_;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

int refused_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int port = bound_port(fd);
    ::close(fd);  // bound, never listened on, now closed: connections are refused
    return port;
}

}  // namespace rr::testing
