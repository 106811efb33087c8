#pragma once
// The game's log: info and error lines fanned out to sinks (console, test capture).

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

// Keeps every line for inspection, with a movable mark for "since the last mark".
class CaptureLogSink : public LogSink {
  public:
    void write(const LogLine& line) override { lines_.push_back(line); }
    const std::vector<LogLine>& lines() const { return lines_; }
    void mark() { mark_ = lines_.size(); }
    std::size_t mark_index() const { return mark_; }
    // Lines since the last mark.
    std::vector<LogLine> since_mark() const;
    bool contains(std::string_view sub, std::size_t from = 0) const;
    bool contains_error(std::string_view sub, std::size_t from = 0) const;
    std::size_t count(std::string_view sub, std::size_t from = 0) const;
    void clear() {
        lines_.clear();
        mark_ = 0;
    }

  private:
    std::vector<LogLine> lines_;
    std::size_t mark_ = 0;
};

// `text` with its control characters spelt out ("\x0a", "\x1b"), as every log line is.
std::string printable(std::string_view text);

class Log {
  public:
    void add_sink(LogSink* sink);
    void remove_sink(LogSink* sink);
    void write(LogLevel level, std::string text);
    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }

    template <class... A>
    void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

  private:
    std::vector<LogSink*> sinks_;
};

}  // namespace rr::platform
