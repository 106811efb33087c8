#include "app/object_path.hpp"

#include "engine/engine.hpp"

#include <fmt/format.h>

#include <charconv>

namespace rr::app {

namespace {

std::string segment_text(const PathSegment& s) {
    return s.index ? fmt::format("#{}", *s.index) : bare_or_quoted(s.name);
}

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

ObjectPath ObjectPath::parse(const Token& token) {
    ObjectPath path;
    std::size_t begin = 0;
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
        out += segment_text(segments_[i]);
    }
    return out;
}

platform::GameObject* ObjectPath::resolve(const platform::Engine& engine, std::string* why) const {
    auto fail = [why](std::string reason) -> platform::GameObject* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    const std::string& first = segments_.front().name;
    platform::GameObject* active = nullptr;
    platform::GameObject* any = nullptr;
    for (platform::Scene* scene : engine.loaded_scenes()) {
        scene->for_each_object([&](platform::GameObject& o) {
            if (active || o.name() != first) return;
            if (!any) any = &o;
            if (o.active_in_hierarchy()) active = &o;
        });
        if (active) break;
    }
    platform::GameObject* obj = active ? active : any;
    if (!obj)
        return fail(fmt::format("no object named {} in the loaded scenes", bare_or_quoted(first)));

    std::string so_far = segment_text(segments_.front());
    for (std::size_t i = 1; i < segments_.size(); ++i) {
        const PathSegment& seg = segments_[i];
        platform::GameObject* next = nullptr;
        if (seg.index) {
            if (*seg.index < obj->child_count())
                next = &obj->child(*seg.index);
            else
                return fail(fmt::format("{} has no child #{} (it has {} children)", so_far,
                                        *seg.index, obj->child_count()));
        } else {
            next = obj->find_child(seg.name);
            if (!next)
                return fail(
                    fmt::format("{} has no child named {}", so_far, bare_or_quoted(seg.name)));
        }
        obj = next;
        so_far += '/';
        so_far += segment_text(seg);
    }
    return obj;
}

}  // namespace rr::app
