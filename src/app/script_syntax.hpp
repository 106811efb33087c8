#pragma once
// The words of the script language: tokens split at spaces, with double-quoted parts
// (escapes \" \\ and \n), comments from a # that begins a word, and number forms.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr::app {

// A usage or parse error in a command line (exit code 2 in a script).
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    std::vector<bool> quoted;  // per byte of text: whether it was written inside quotes
    bool is_string = false;    // written wholly in quotes: "..." (also "")
    bool any_quoted() const;
};

// Splits one line into tokens. Throws ScriptError on an unclosed quote or a bad escape.
std::vector<Token> tokenize(std::string_view line);

// A text in the script's quoted form.
std::string quote(std::string_view text);
// A name as it is written in a path: bare when it can be, quoted otherwise.
std::string bare_or_quoted(std::string_view name);

// Unquoted whole numbers and finite decimal numbers ("5", "-2", "0.25", "1e3").
std::optional<std::int64_t> parse_integer(const Token& t);
std::optional<double> parse_number(const Token& t);

// The line without leading and trailing blanks (and a trailing carriage return).
std::string_view trim(std::string_view line);

}  // namespace rr::app
