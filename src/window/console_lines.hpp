#pragma once
// The console in the terminal beside the window: a reader thread takes the terminal's
// lines as they are typed, and a stream hands them to the host's console while it is
// open. Closing it from the window ends the stream, so the console returns at once.

#include <condition_variable>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>

namespace rr::window {

class ConsoleLines {
  public:
    // Starts reading `in` on a thread of its own. The reader may outlive this object: it
    // blocks in the terminal until the next line.
    explicit ConsoleLines(std::istream& in);
    ~ConsoleLines();

    // The next typed line, waiting while the console is open; nothing once it is closed,
    // the terminal has ended, or Ctrl-C was pressed.
    std::optional<std::string> next_line();
    // Lines typed while the console is closed, which the game then drops.
    std::deque<std::string> take_stray_lines();
    void open();
    void close();
    bool input_ended() const;

    // An istream over next_line(), for Host::run_console.
    std::istream& stream() { return stream_; }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::string> lines;
        bool open = false;
        bool ended = false;
    };
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(ConsoleLines& owner) : owner_(owner) {}

      protected:
        int_type underflow() override;

      private:
        ConsoleLines& owner_;
        std::string current_;
    };
    std::shared_ptr<Shared> shared_;
    Buffer buffer_;
    std::istream stream_;
};

}  // namespace rr::window
