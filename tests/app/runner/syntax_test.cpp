// Words of the script language: quoting, escapes and comments.

#include "app/script_syntax.hpp"

#include <gtest/gtest.h>

namespace rr::app {
namespace {

TEST(Tokenize, SplitsQuotesAndComments) {
    // A case gives a line, its expected words and one flag per word. The flag is true when the
    // word as a whole is one quoted string; a quoted part inside a bare word, as in Canvas/"Play
    // Now", leaves it false.
    struct Case {
        const char* line;
        std::vector<std::string> words;
        std::vector<bool> strings;
    };
    const std::vector<Case> cases = {
        {"  tap   Canvas/Play  ", {"tap", "Canvas/Play"}, {false, false}},
        {"expect text T \"a \\\"b\\\" \\\\ c\"",
         {"expect", "text", "T", "a \"b\" \\ c"},
         {false, false, false, true}},
        {"expect log \"\"", {"expect", "log", ""}, {false, false, true}},
        {"tap levels[3]/#4 # the fifth child", {"tap", "levels[3]/#4"}, {false, false}},
        {"# only a comment", {}, {}},
        {"log \"# not a comment\"", {"log", "# not a comment"}, {false, true}},
        {"tap Canvas/\"Play Now\"", {"tap", "Canvas/Play Now"}, {false, false}},
        {"call X Say \"two\\nlines\"\r",
         {"call", "X", "Say", "two\nlines"},
         {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto tokens = tokenize(c.line);
        // A wrong count must end the test here, since the loop below indexes the expected lists by
        // token.
        ASSERT_EQ(tokens.size(), c.words.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].text, c.words[i]);
            EXPECT_EQ(tokens[i].is_string, c.strings[i]);
        }
    }
}

TEST(Tokenize, MarksWhichBytesWereQuoted) {
    auto t = tokenize("a\"/b\"/c").at(0);
    EXPECT_EQ(t.text, "a/b/c");
    // One flag per byte of the text left after the quotes are removed: a is bare, the first slash
    // and b are quoted, the second slash and c are bare. A slash inside quotes can thus be told
    // from a bare one.
    EXPECT_EQ(t.quoted, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_FALSE(t.is_string);
}

TEST(Tokenize, RejectsUnclosedQuotesAndUnknownEscapes) {
    // The lines fail for different reasons: no closing quote, a backslash with nothing after it to
    // escape, and a backslash followed by t, which is no known escape.
    for (const char* line : {"log \"open", "log \"ends in a backslash\\", "log \"tab\\t\""}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(tokenize(line), ScriptError);
    }
}

TEST(Quoting, RoundTripsThroughTheTokenizer) {
    for (std::string s : {"plain", "two words", "quote \" and \\ backslash", "new\nline", ""}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(tokenize(quote(s)).at(0).text, s);
        // The empty string is checked through quote() alone; here "x" stands in for it.
        EXPECT_EQ(tokenize(bare_or_quoted(s.empty() ? "x" : s)).at(0).text, s.empty() ? "x" : s);
    }
    EXPECT_EQ(bare_or_quoted("Play"), "Play");
    EXPECT_EQ(bare_or_quoted("#4"), "\"#4\"");
    EXPECT_EQ(bare_or_quoted("a/b"), "\"a/b\"");
}

TEST(Numbers, AcceptOnlyUnquotedWholeForms) {
    EXPECT_EQ(parse_integer(tokenize("42").at(0)), 42);
    EXPECT_EQ(parse_integer(tokenize("-7").at(0)), -7);
    EXPECT_EQ(parse_integer(tokenize("+7").at(0)), 7);
    // Quotes make the digits a string, so no number comes back even though the text is 42.
    EXPECT_FALSE(parse_integer(tokenize("\"42\"").at(0)));
    EXPECT_FALSE(parse_integer(tokenize("4x").at(0)));
    EXPECT_FALSE(parse_integer(tokenize("2.5").at(0)));
    EXPECT_EQ(parse_number(tokenize("2.5").at(0)), 2.5);
    EXPECT_EQ(parse_number(tokenize("1e3").at(0)), 1000.0);
    // Common parsers such as strtod read inf and nan as numbers, so they have to be refused here.
    EXPECT_FALSE(parse_number(tokenize("inf").at(0)));
    EXPECT_FALSE(parse_number(tokenize("nan").at(0)));
    EXPECT_FALSE(parse_number(tokenize("+-1").at(0)));
}

}  // namespace
}  // namespace rr::app
