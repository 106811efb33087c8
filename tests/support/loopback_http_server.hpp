#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with a port of its own choosing, for the web
// request tests: fixed answers per path, an optional delay, a stall that never answers, or
// a body that trickles out a byte at a time.
// Each connection gets its own thread, so delayed answers overlap.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rr::testing {

class LoopbackHttpServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string content_type = "text/plain";
        std::string headers;  // more header lines, each ending in "\r\n"
        int delay_ms = 0;     // before the answer is sent
        bool stall = false;   // read the request, then say nothing until the server stops
        int drip_ms = 0;  // > 0: the body goes out one byte at a time, this far apart on average

        static Answer ok(std::string body, std::string content_type = "text/plain") {
            Answer a;
            a.body = std::move(body);
            a.content_type = std::move(content_type);
            return a;
        }
        static Answer with_status(int status, std::string body = {}) {
            Answer a;
            a.status = status;
            a.body = std::move(body);
            return a;
        }
        static Answer stalled() {
            Answer a;
            a.stall = true;
            return a;
        }
        static Answer dripped(std::string body, int ms_per_byte) {
            Answer a = ok(std::move(body));
            a.drip_ms = ms_per_byte;
            return a;
        }
        Answer& after_ms(int ms) {
            delay_ms = ms;
            return *this;
        }
        Answer& header(std::string line) {
            headers += line + "\r\n";
            return *this;
        }
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Unknown paths answer 404; the query part of a request does not count.
    void route(std::string path, Answer answer);
    std::string url(std::string_view path) const;
    int port() const { return port_; }

    int requests() const { return requests_; }
    // The most requests that were being answered at the same moment.
    int peak_concurrency() const { return peak_; }

  private:
    void accept_loop();
    void serve(int fd);

    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool stopping_ = false;
    std::map<std::string, Answer> routes_;
    std::vector<std::thread> workers_;
    std::atomic<int> requests_{0};
    std::atomic<int> busy_{0};
    std::atomic<int> peak_{0};
};

// A loopback port with nothing listening on it.
int refused_port();

}  // namespace rr::testing
