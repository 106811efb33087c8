#include "state/cipher/crypto.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rr::cipher {
namespace {

std::string hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// RFC 6070's PBKDF2-HMAC-SHA1 vectors (the 16777216-round one left out for time), with an
// embedded NUL, a key longer than one SHA-1 block and the 32-byte key the cipher derives.
TEST(Crypto, DerivesTheKnownPbkdf2HmacSha1Keys) {
    struct Case {
        std::string pass, salt;
        unsigned iterations;
        std::size_t length;
        const char* key;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> key(c.length);
        ASSERT_TRUE(derive_pbkdf2_sha1(c.pass, bytes_of(c.salt), c.iterations, key)) << c.key;
        EXPECT_EQ(hex(key), c.key);
    }
}

TEST(Crypto, RefusesZeroRoundsAndTakesEmptyInputs) {
    std::vector<std::uint8_t> key(32);
    EXPECT_FALSE(derive_pbkdf2_sha1("password", bytes_of("salt"), 0, key));
    // The empty pass phrase is the game's when the build settings name none.
    ASSERT_TRUE(derive_pbkdf2_sha1("", {}, 1000, key));
    EXPECT_NE(std::count(key.begin(), key.end(), 0), 32);
}

TEST(Crypto, RandomBytesDifferAndWipeZeroes) {
    std::vector<std::uint8_t> a(300), b(300);  // more than one getentropy call
    ASSERT_TRUE(random_bytes(a));
    ASSERT_TRUE(random_bytes(b));
    EXPECT_NE(a, b);
    EXPECT_GT(std::count_if(a.begin() + 256, a.end(), [](std::uint8_t x) { return x != 0; }), 0);
    wipe(a.data(), a.size());
    EXPECT_EQ(std::count(a.begin(), a.end(), 0), 300);
    wipe(nullptr, 8);  // nothing to wipe is no fault
}

}  // namespace
}  // namespace rr::cipher
