#pragma once
// A FIFO for tests of code that must never wait on one. Should the code open it blocking
// after all, a rescue thread keeps opening the other end from two seconds on, so the test
// fails on its time instead of hanging the suite.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace rr::testing {

class Fifo {
  public:
    static constexpr std::chrono::seconds kRescueAfter{2};

    explicit Fifo(std::filesystem::path path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        rescue_ = std::thread([this] {
            std::unique_lock lock(mu_);
            if (cv_.wait_for(lock, kRescueAfter, [this] { return done_; })) return;
            // Read-write never blocks on a FIFO, and it lets a blocked reader's open return.
            do {
                int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
            } while (!cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }));
        });
    }
    ~Fifo() {
        {
            std::lock_guard lock(mu_);
            done_ = true;
        }
        cv_.notify_all();
        rescue_.join();
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread rescue_;
};

}  // namespace rr::testing
