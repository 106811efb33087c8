/*
 * Turns a script token into path segments and back into script text. The token's per-character
 * quote flags decide whether a slash splits and whether a leading # means an index, so they must
 * stay aligned with its text.
 */
#include "app/object_path.hpp"

#include <fmt/format.h>

#include <charconv>

namespace rr::app {

namespace {

PathSegment make_segment(const Token& token, std::size_t begin, std::size_t end) {
    PathSegment seg;
    seg.name = token.text.substr(begin, end - begin);
    if (seg.name.empty())
        throw ScriptError(fmt::format("the path {} has an empty part", quote(token.text)));
    if (seg.name.front() == '#' && !token.quoted[begin]) {
        std::string_view digits(seg.name);
        digits.remove_prefix(1);
        std::size_t k = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
        bool all_bare = true;
        for (std::size_t i = begin; i < end; ++i) all_bare = all_bare && !token.quoted[i];
        // from_chars stops at the first non-digit, so `#2x` leaves p short of the end; a number
        // too big for size_t sets ec. A quote anywhere in the segment also rejects it.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || !all_bare)
            throw ScriptError(
                fmt::format("{} is not a child index: write #k with a number k, or quote a name "
                            "that starts with #",
                            seg.name));
        seg.index = k;
    }
    return seg;
}

}  // namespace

std::string PathSegment::text() const {
    return index ? fmt::format("#{}", *index) : bare_or_quoted(name);
}

ObjectPath ObjectPath::parse(const Token& token) {
    ObjectPath path;
    std::size_t begin = 0;
    // Runs one step past the end so the last segment is closed too: `a/b` cuts at 1 and 3. Even
    // empty text reaches make_segment, which throws, so front() below has a segment.
    for (std::size_t i = 0; i <= token.text.size(); ++i) {
        if (i < token.text.size() && (token.text[i] != '/' || token.quoted[i])) continue;
        path.segments_.push_back(make_segment(token, begin, i));
        begin = i + 1;
    }
    if (path.segments_.front().index)
        throw ScriptError(fmt::format("the path {} starts with a child index; start it with a name",
                                      path.text()));
    return path;
}

std::string ObjectPath::text() const {
    std::string out;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (i) out += '/';
        out += segments_[i].text();
    }
    return out;
}

}  // namespace rr::app
