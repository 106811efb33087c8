#pragma once
// Object paths of the script language: segments split by an unquoted `/`. The first
// names an object anywhere in the loaded scenes (the first of that name active in the
// hierarchy, else the first of that name; depth-first, parents before children, scene
// roots in order, the loaded scene before the kept one); each later segment is a direct
// child by name, or `#k` for child index k.

#include "app/script_syntax.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rr::platform {
class Engine;
class GameObject;
}  // namespace rr::platform

namespace rr::app {

struct PathSegment {
    std::string name;
    std::optional<std::size_t> index;  // `#k`

    // The segment as a script would write it.
    std::string text() const;
    // The same part of a path: the same child index (`#2` and `#02`), or the same name.
    bool operator==(const PathSegment& o) const {
        return index == o.index && (index || name == o.name);
    }
};

class ObjectPath {
  public:
    // Throws ScriptError for an empty segment or a path that starts with `#k`.
    static ObjectPath parse(const Token& token);

    const std::vector<PathSegment>& segments() const { return segments_; }
    // The path as a script would write it.
    std::string text() const;

    // The object, or nullptr with the reason in `why`.
    platform::GameObject* resolve(const platform::Engine& engine, std::string* why = nullptr) const;

  private:
    std::vector<PathSegment> segments_;
};

}  // namespace rr::app
