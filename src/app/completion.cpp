#include "app/completion.hpp"

#include "app/script_syntax.hpp"

#include <algorithm>

namespace rr::app {

namespace {

// The words before the one being typed, and that one. Quotes keep spaces inside a word.
struct Split {
    std::vector<std::string> done;
    std::string current;
};

Split split(std::string_view line) {
    Split s;
    bool quoted = false, escaped = false;
    std::string word;
    for (char c : line) {
        if (escaped) {
            escaped = false;
        } else if (quoted && c == '\\') {
            escaped = true;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (!word.empty()) s.done.push_back(std::move(word));
            word.clear();
            continue;
        }
        word += c;
    }
    s.current = std::move(word);
    return s;
}

// Which list of words fits after `done`.
const std::vector<std::string>& choices(const std::vector<std::string>& done,
                                        const CompletionWords& words) {
    if (done.empty()) return words.commands;
    const std::string& command = done.front();
    const std::size_t at = done.size();  // the index of the word being typed
    if (command == "expect" && at == 1) return words.expect_kinds;
    if (command == "load" && at == 1) return words.scenes;
    if (command == "axis" && at == 1) return words.axes;
    static const std::vector<std::string> kStates = {"active", "inactive"};
    static const std::vector<std::string> kKinds = {"float", "int", "string"};
    if (command == "wait-until" && at == 1) return kStates;
    if (command == "set-pref" && at == 2) return kKinds;
    return words.objects;
}

// Where the last `/` outside quotes is in a word being typed; npos when there is none.
std::size_t last_path_slash(std::string_view word) {
    std::size_t at = std::string_view::npos;
    bool quoted = false, escaped = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (escaped)
            escaped = false;
        else if (quoted && c == '\\')
            escaped = true;
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '/')
            at = i;
    }
    return at;
}

// A name begun bare may still be one that needs quotes: it comes back quoted.
void add_matches(const std::vector<std::string>& names, std::string_view typed, bool as_names,
                 std::string_view prefix, std::vector<std::string>& out) {
    const bool quoted = typed.starts_with('"');
    for (const std::string& name : names) {
        std::string written = as_names ? bare_or_quoted(name) : name;
        if ((quoted ? written : name).starts_with(typed))
            out.push_back(std::string(prefix) + written);
    }
}

}  // namespace

Completion complete(std::string_view before_cursor, const CompletionWords& words) {
    Split s = split(before_cursor);
    Completion c{s.current, {}};
    const bool names = !s.done.empty();  // later words are names, written as a path would
    const std::size_t slash = names ? last_path_slash(c.word) : std::string_view::npos;
    if (slash != std::string_view::npos && words.children_of) {
        const std::string_view word = c.word;
        add_matches(words.children_of(word.substr(0, slash)), word.substr(slash + 1), true,
                    word.substr(0, slash + 1), c.candidates);
    } else {
        add_matches(choices(s.done, words), c.word, names, "", c.candidates);
    }
    std::sort(c.candidates.begin(), c.candidates.end());
    c.candidates.erase(std::unique(c.candidates.begin(), c.candidates.end()), c.candidates.end());
    return c;
}

std::string common_prefix(const std::vector<std::string>& candidates) {
    if (candidates.empty()) return {};
    std::string prefix = candidates.front();
    for (const std::string& c : candidates) {
        std::size_t n = 0;
        while (n < prefix.size() && n < c.size() && prefix[n] == c[n]) ++n;
        prefix.resize(n);
    }
    return prefix;
}

}  // namespace rr::app
