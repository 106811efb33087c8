// libFuzzer target for the words of the script language: splitting a line into tokens,
// quoting, the number forms and object paths. A text quoted is read back as that one
// text, a path written back reads as the same path, and nothing but a ScriptError comes
// out of a line, whatever it holds.

#include "app/object_path.hpp"
#include "app/script_syntax.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rr::app::ObjectPath;
using rr::app::ScriptError;
using rr::app::Token;
using rr::app::tokenize;

void check(bool ok) {
    if (!ok) std::abort();
}

// `text` written in the script's form reads back as that one token.
void reads_back(const std::string& written, const std::string& text, bool is_string) {
    std::vector<Token> again = tokenize(written);  // must not throw
    check(again.size() == 1);
    check(again[0].text == text);
    check(again[0].quoted.size() == text.size());
    if (is_string) check(again[0].is_string);
}

void path_round_trip(const Token& t) {
    ObjectPath path;
    try {
        path = ObjectPath::parse(t);
    } catch (const ScriptError&) {
        return;
    }
    check(!path.segments().empty());
    const std::string written = path.text();
    std::vector<Token> again = tokenize(written);
    check(again.size() == 1);
    check(ObjectPath::parse(again[0]).segments() == path.segments());
}

void numbers(const Token& t) {
    auto whole = rr::app::parse_integer(t);
    auto number = rr::app::parse_number(t);
    if (number) check(std::isfinite(*number));
    if (whole) check(number.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    reads_back(rr::app::quote(input), input, true);

    const std::string_view trimmed = rr::app::trim(input);
    check(input.find(trimmed) != std::string::npos);

    std::vector<Token> tokens;
    try {
        tokens = tokenize(input);
    } catch (const ScriptError&) {
        return 0;
    }
    std::string line;
    for (const Token& t : tokens) {
        check(t.quoted.size() == t.text.size());
        reads_back(rr::app::quote(t.text), t.text, true);
        if (!t.text.empty()) reads_back(rr::app::bare_or_quoted(t.text), t.text, false);
        path_round_trip(t);
        numbers(t);
        line += rr::app::quote(t.text) + " ";
    }
    // The tokens quoted and joined give the same texts again.
    std::vector<Token> again = tokenize(line);
    check(again.size() == tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) check(again[i].text == tokens[i].text);
    return 0;
}
