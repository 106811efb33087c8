#pragma once
// How the console dresses what it prints on a terminal: the game's log dimmed (or marked
// "log: " where colours are off), errors in red, and one progress line rewritten in place
// during long waits. Piped output stays plain.

#include <ostream>
#include <string>
#include <string_view>

namespace rr::app {

// The dress of one output stream.
struct Palette {
    bool terminal = false;
    bool colour = false;

    std::string log(std::string_view text) const;    // a line of the game's log
    std::string error(std::string_view text) const;  // an error or a failed expect
};

// One line at the bottom of a terminal, rewritten in place; cleared before anything else
// is printed and when the command that shows it ends.
class StatusLine {
  public:
    explicit StatusLine(std::ostream& out) : out_(out) {}
    void enable(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void show(std::string_view text);
    void clear();

  private:
    std::ostream& out_;
    bool enabled_ = false;
    bool shown_ = false;
};

}  // namespace rr::app
