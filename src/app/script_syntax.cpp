/*
 * Splits command lines into words and writes names and texts back as such words. tokenize marks
 * each byte as quoted or not, the number parsers refuse a token with any quoting, and what quote
 * and bare_or_quoted produce is read back by tokenize unchanged. Bad quoting is reported by
 * throwing ScriptError.
 */
#include "app/script_syntax.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rr::app {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// std::from_chars refuses a leading plus, so "+5" becomes "5". "+-5" and a lone "+" keep theirs
// and fail to parse.
std::string_view unsigned_form(const Token& t) {
    std::string_view s = t.text;
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

}  // namespace

bool Token::any_quoted() const {
    // An empty quoted text has no bytes to carry a mark, so is_string has to be asked as well.
    return is_string || std::find(quoted.begin(), quoted.end(), true) != quoted.end();
}

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        while (i < n && is_blank(line[i])) ++i;
        // The # is tested only where a word begins, so a#b is one word while "a #b" ends after a.
        if (i >= n || line[i] == '#') break;
        Token t;
        bool saw_quotes = false, saw_bare = false;
        // Bare and quoted parts that touch form one token: a/"b c" gives the text a/b c with
        // is_string false.
        while (i < n && !is_blank(line[i])) {
            if (line[i] != '"') {
                saw_bare = true;
                t.text += line[i++];
                t.quoted.push_back(false);
                continue;
            }
            saw_quotes = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash at the very end leaves `closed` false, so it is reported as an
                    // unclosed text.
                    if (i >= n) break;
                    char e = line[i++];
                    if (e == '"' || e == '\\')
                        c = e;
                    else if (e == 'n')
                        c = '\n';
                    else
                        throw ScriptError(
                            fmt::format("unknown escape \\{} in a quoted text (the escapes are "
                                        "\\\" \\\\ and \\n)",
                                        e));
                }
                t.text += c;
                // An escape adds one byte and one mark, which keeps `quoted` the same length as
                // `text`.
                t.quoted.push_back(true);
            }
            if (!closed) throw ScriptError("a quoted text is not closed (missing \")");
        }
        t.is_string = saw_quotes && !saw_bare;
        out.push_back(std::move(t));
    }
    return out;
}

// The newline is escaped because scripts are cut into lines before they are tokenized; other
// control bytes go through as they are.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string bare_or_quoted(std::string_view name) {
    // An empty name would vanish as a bare word and a leading # would start a comment; a slash
    // inside a name would read as a path separator.
    bool bare = !name.empty() && name.front() != '#';
    for (char c : name)
        if (is_blank(c) || c == '"' || c == '\\' || c == '/') bare = false;
    return bare ? std::string(name) : quote(name);
}

std::optional<std::int64_t> parse_integer(const Token& t) {
    if (t.any_quoted()) return std::nullopt;
    std::string_view s = unsigned_form(t);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end check refuses "5x" and
    // "1.5"; a value beyond 64 bits sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> parse_number(const Token& t) {
    if (t.any_quoted()) return std::nullopt;
    std::string_view s = unsigned_form(t);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The result points into the caller's text and lives no longer than it.
std::string_view trim(std::string_view line) {
    std::size_t b = 0, e = line.size();
    while (b < e && is_blank(line[b])) ++b;
    while (e > b && is_blank(line[e - 1])) --e;
    return line.substr(b, e - b);
}

}  // namespace rr::app
