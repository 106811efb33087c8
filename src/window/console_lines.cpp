#include "window/console_lines.hpp"

#include "app/interrupt.hpp"
#include "services/device/signal_mask.hpp"

#include <chrono>
#include <thread>

namespace rr::window {

ConsoleLines::ConsoleLines(std::istream& in)
    : shared_(std::make_shared<Shared>()), buffer_(*this), stream_(&buffer_) {
    // Detached: a read of the terminal cannot be called off, and the shared state lives
    // as long as the reader does.
    std::thread([shared = shared_, &in] {
        // Ctrl-C is the console's, never a reason for this read to end.
        platform::BlockedInterrupts no_ctrl_c;
        std::string line;
        while (std::getline(in, line)) {
            std::lock_guard lock(shared->mutex);
            shared->lines.push_back(line);
            shared->changed.notify_all();
        }
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
        shared->changed.notify_all();
    }).detach();
}

ConsoleLines::~ConsoleLines() {
    close();
}

void ConsoleLines::open() {
    std::lock_guard lock(shared_->mutex);
    shared_->open = true;
    stream_.clear();
}

void ConsoleLines::close() {
    std::lock_guard lock(shared_->mutex);
    shared_->open = false;
    shared_->changed.notify_all();
}

bool ConsoleLines::input_ended() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended && shared_->lines.empty();
}

std::optional<std::string> ConsoleLines::next_line() {
    using namespace std::chrono_literals;
    std::unique_lock lock(shared_->mutex);
    for (;;) {
        if (!shared_->open) return std::nullopt;
        if (!shared_->lines.empty()) {
            std::string line = std::move(shared_->lines.front());
            shared_->lines.pop_front();
            return line;
        }
        // A Ctrl-C at the prompt ends this read as the end of input would; the console
        // tells the two apart by the interrupt's flag. The signal handler cannot wake this
        // wait, so it looks at the flag now and then.
        if (shared_->ended || app::interrupt_pending()) return std::nullopt;
        shared_->changed.wait_for(lock, 50ms);
    }
}

std::deque<std::string> ConsoleLines::take_stray_lines() {
    std::lock_guard lock(shared_->mutex);
    std::deque<std::string> out;
    if (!shared_->open) out.swap(shared_->lines);
    return out;
}

ConsoleLines::Buffer::int_type ConsoleLines::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::optional<std::string> line = owner_.next_line();
    if (!line) return traits_type::eof();
    current_ = std::move(*line) + '\n';
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace rr::window
