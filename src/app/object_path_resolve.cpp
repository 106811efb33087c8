// Finding the object a path names in the loaded scenes; the path's syntax is in
// object_path.cpp, which needs no engine.

#include "app/object_path.hpp"

#include "engine/engine.hpp"

#include <fmt/format.h>

namespace rr::app {

platform::GameObject* ObjectPath::resolve(const platform::Engine& engine, std::string* why) const {
    auto fail = [why](std::string reason) -> platform::GameObject* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    // Relies on parse(), which leaves at least one segment and a name, not an index, in the first.
    const std::string& first = segments_.front().name;
    platform::GameObject* active = nullptr;
    platform::GameObject* any = nullptr;
    for (platform::Scene* scene : engine.loaded_scenes()) {
        scene->for_each_object([&](platform::GameObject& o) {
            // The walk goes on after a hit, so this check keeps the first active match from being
            // replaced by a later one.
            if (active || o.name() != first) return;
            if (!any) any = &o;
            if (o.active_in_hierarchy()) active = &o;
        });
        // An inactive match alone does not end the search: an active object of that name in a
        // later scene still wins.
        if (active) break;
    }
    platform::GameObject* obj = active ? active : any;
    if (!obj)
        return fail(fmt::format("no object named {} in the loaded scenes", bare_or_quoted(first)));

    // Holds the part already resolved, for the messages: if `a/b/c` fails at c, the reason names
    // `a/b`.
    std::string so_far = segments_.front().text();
    for (std::size_t i = 1; i < segments_.size(); ++i) {
        const PathSegment& seg = segments_[i];
        platform::GameObject* next = nullptr;
        if (seg.index) {
            // Indices count from 0, so with 3 children `#2` is the last and `#3` fails here,
            // before child() is called.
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
        so_far += seg.text();
    }
    return obj;
}

}  // namespace rr::app
