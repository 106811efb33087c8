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

void Log::write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    for (LogSink* s : sinks_) s->write(line);
}

}  // namespace rr::platform
