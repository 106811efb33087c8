#include "state/cipher/base64.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace rr::cipher {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view s) {
    return {s.begin(), s.end()};
}

// RFC 4648, section 10.
TEST(Base64, RfcVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(base64_encode(bytes_of(plain)), encoded);
        const auto decoded = base64_decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes_of(plain));
    }
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
    std::mt19937 rng(7);
    for (std::size_t n = 0; n <= 300; ++n) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> data(n);
        for (std::size_t i = 0; i < n; ++i)
            data[i] = static_cast<std::uint8_t>(i < 256 ? i : rng());
        const std::string text = base64_encode(data);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        const auto back = base64_decode(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, data);
    }
    // "+" and "/" both occur, so the alphabet's last two characters are covered.
    EXPECT_EQ(base64_encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
}

TEST(Base64, RejectsAnythingButTheCanonicalForm) {
    const char* bad[] = {
        "Zg",        // missing padding
        "Zg=",       // short padding
        "Zg===",     // extra padding
        "Zm8",       // length not a multiple of four
        "=Zm8",      // padding first
        "Zg==Zm8=",  // padding in the middle
        "Z===",      // three padding characters
        "====",      // nothing but padding
        "Zm9v\n",    // trailing new line
        " Zm9v",     // leading space
        "Zm 9v",     // space inside
        "Zm-9",      // URL-safe alphabet
        "Zm_9",      // URL-safe alphabet
        "Zm9*",      // outside the alphabet
        "Zh==",      // stray bits after the last byte (canonical is Zg==)
        "Zm9=",      // stray bits after the last byte (canonical is Zm8=)
        "Zm\x80v",   // non-ASCII byte
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base64_decode(text).has_value());
    }
    EXPECT_FALSE(base64_decode(std::string_view("Zm\0v", 4)).has_value());
}

}  // namespace
}  // namespace rr::cipher
