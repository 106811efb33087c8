#include "engine/log.hpp"

#include <algorithm>

namespace rr::platform {

std::vector<LogLine> CaptureLogSink::since_mark() const {
    return {lines_.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, lines_.size())),
            lines_.end()};
}

bool CaptureLogSink::contains(std::string_view sub, std::size_t from) const {
    return count(sub, from) > 0;
}

bool CaptureLogSink::contains_error(std::string_view sub, std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].level == LogLevel::Error && lines_[i].text.find(sub) != std::string::npos)
            return true;
    return false;
}

std::size_t CaptureLogSink::count(std::string_view sub, std::size_t from) const {
    std::size_t n = 0;
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].text.find(sub) != std::string::npos) ++n;
    return n;
}

void Log::add_sink(LogSink* sink) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Log::remove_sink(LogSink* sink) {
    std::erase(sinks_, sink);
}

namespace {

// A control character: C0 and DEL, and the C1 controls of UTF-8 (U+0080 to U+009F), which
// some terminals take as the start of an escape sequence too. `n` is its length in bytes.
bool control_at(std::string_view s, std::size_t i, std::size_t& n) {
    const auto c = static_cast<unsigned char>(s[i]);
    n = 1;
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < s.size()) {
        const auto next = static_cast<unsigned char>(s[i + 1]);
        n = 2;
        return next >= 0x80 && next <= 0x9f;
    }
    return false;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, n = 1; i < text.size(); i += n) {
        if (!control_at(text, i, n)) {
            out.append(text, i, n);
            continue;
        }
        for (std::size_t k = 0; k < n; ++k)
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i + k]));
    }
    return out;
}

void Log::write(LogLevel level, std::string text) {
    // Lines carry names and values from afar (remote parameters, push messages, links):
    // their control characters are spelt out, so no value can start a line of its own or
    // drive the terminal.
    bool clean = true;
    for (std::size_t i = 0, n = 1; clean && i < text.size(); i += n)
        clean = !control_at(text, i, n);
    LogLine line{level, clean ? std::move(text) : printable(text)};
    for (LogSink* s : sinks_) s->write(line);
}

}  // namespace rr::platform
