#pragma once
// The monkey's last actions, kept in fixed storage so that a crash handler can still print
// them: a signal handler may not allocate.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rr::bot {

class ActionLog {
  public:
    static constexpr std::size_t kKept = 20;
    static constexpr std::size_t kLineLength = 200;

    void add(std::string_view line);
    std::size_t size() const { return count_ < kKept ? count_ : kKept; }
    // The kept lines, oldest first.
    std::string text() const;
    // Writes the seed and the kept lines to a file descriptor with write(2) alone: safe to
    // call from a signal handler.
    void write_to(int fd, std::uint64_t seed, const char* why) const;

  private:
    std::array<std::array<char, kLineLength>, kKept> lines_{};
    std::size_t count_ = 0;  // lines ever added
};

// While one exists, a crash (a fatal signal, or the sanitizers' death) prints the seed and
// the log's lines on standard error before the process goes down as it would have.
class CrashReport {
  public:
    CrashReport(const ActionLog& log, std::uint64_t seed);
    ~CrashReport();
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;
};

}  // namespace rr::bot
