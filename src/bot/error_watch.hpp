#pragma once
// Listens to the game's log for runtime error lines (a caught exception is one) while it
// is attached.

#include "platform/log.hpp"

#include <string>
#include <vector>

namespace rr::bot {

class ErrorWatch : public platform::LogSink {
  public:
    explicit ErrorWatch(platform::Log& log) : log_(log) { log_.add_sink(this); }
    ~ErrorWatch() override { log_.remove_sink(this); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    void write(const platform::LogLine& line) override {
        if (line.level == platform::LogLevel::Error) errors_.push_back(line.text);
    }
    const std::vector<std::string>& errors() const { return errors_; }
    void clear() { errors_.clear(); }

  private:
    platform::Log& log_;
    std::vector<std::string> errors_;
};

}  // namespace rr::bot
