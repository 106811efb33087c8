#pragma once
// Tab completion on the console: which words fit where the cursor is. The first word is
// a command; after `expect` its kind, after `load` a scene, after `axis` an axis, after
// `wait-until` active or inactive, after `set-pref KEY` a kind; anywhere else the name of
// an object of the loaded scenes, or after `PATH/` the name of a child of PATH.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::app {

// The words completion offers, gathered from the game as it stands.
struct CompletionWords {
    std::vector<std::string> commands;      // first words, console-only ones too
    std::vector<std::string> expect_kinds;  // the word after `expect`
    std::vector<std::string> scenes;
    std::vector<std::string> axes;
    std::vector<std::string> objects;
    // The names of the children of the object a path names (`Canvas/` completes them);
    // none when it names nothing.
    std::function<std::vector<std::string>(std::string_view path)> children_of;
};

struct Completion {
    std::string word;                     // the part of the word already typed
    std::vector<std::string> candidates;  // sorted, unique replacements for `word`
};

// `before_cursor`: the line up to the cursor. Candidates are written as they would be
// typed: names that need quotes come quoted.
Completion complete(std::string_view before_cursor, const CompletionWords& words);

// The longest text every candidate begins with.
std::string common_prefix(const std::vector<std::string>& candidates);

}  // namespace rr::app
