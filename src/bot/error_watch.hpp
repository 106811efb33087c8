#pragma once
// Listens to the game's log for runtime error lines (a caught exception is one) while it
// is attached. The ad manager's progress notes go to the error level by design and are
// not faults; they are left out.

#include "engine/log.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace rr::bot {

class ErrorWatch : public platform::LogSink {
  public:
    explicit ErrorWatch(platform::Log& log) : log_(log) { log_.add_sink(this); }
    ~ErrorWatch() override { log_.remove_sink(this); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    void write(const platform::LogLine& line) override {
        if (line.level == platform::LogLevel::Error && !by_design(line.text))
            errors_.push_back(line.text);
    }
    // The lines the game writes at the error level in its ordinary course.
    static bool by_design(std::string_view text);
    const std::vector<std::string>& errors() const { return errors_; }
    void clear() { errors_.clear(); }

  private:
    platform::Log& log_;
    std::vector<std::string> errors_;
};

}  // namespace rr::bot
