/*
 * Dresses text in ANSI escape codes and redraws a status line by returning to the first column and
 * erasing what stands there.
 */
#include "app/console_output.hpp"

namespace rr::app {

namespace {
constexpr std::string_view kDim = "\x1b[2m", kRed = "\x1b[31m", kReset = "\x1b[0m";
constexpr std::string_view kClearLine = "\r\x1b[K";
}  // namespace

std::string Palette::log(std::string_view text) const {
    if (!terminal) return std::string(text);
    if (!colour) return "log: " + std::string(text);
    return std::string(kDim) + std::string(text) + std::string(kReset);
}

std::string Palette::error(std::string_view text) const {
    if (!terminal || !colour) return std::string(text);
    return std::string(kRed) + std::string(text) + std::string(kReset);
}

void StatusLine::show(std::string_view text) {
    if (!enabled_) return;
    out_ << kClearLine << text << std::flush;
    shown_ = true;
}

void StatusLine::clear() {
    // Clearing with no line showing writes nothing, so piped output gets no escape codes from it.
    if (!shown_) return;
    out_ << kClearLine << std::flush;
    shown_ = false;
}

}  // namespace rr::app
