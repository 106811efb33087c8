/*
 * Checks a text cipher whose output is the Base64 of a 32-byte salt, a 32-byte IV and a padded
 * Rijndael CBC body, with the key derived from the pass phrase and the salt. Reference helpers
 * build and take apart the same format with OpenSSL and libmcrypt, so the tests can open what
 * StringCipher::Encrypt makes and feed StringCipher::Decrypt bodies that Encrypt would never
 * produce. The failure cases also check the error text, which tells whether the Base64, the
 * length, the padding or the UTF-8 was refused.
 */
#include "state/cipher/string_cipher.hpp"

#include "mcrypt_reference.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace rr::EncryptStringSample {
namespace {

using rr::testing::mcrypt_rijndael256_cbc;
using rr::testing::McryptDirection;
using ::testing::HasSubstr;

using Bytes = std::vector<std::uint8_t>;
using Block = std::array<std::uint8_t, 32>;

constexpr char kPass[] = "tr0ub4dor&3";

// The format built from parts that share no code with StringCipher: OpenSSL's PBKDF2 and
// Base64, libmcrypt's Rijndael.
Block reference_key(std::string_view pass, const Block& salt) {
    // The 1000 rounds, HMAC-SHA1 and the 32-byte salt and key are part of the format: a change to
    // one of them in StringCipher alone makes the agreement tests fail. OpenSSL returns 1 on
    // success.
    Block key{};
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), salt.data(), 32, 1000,
                                EVP_sha1(), 32, key.data()),
              1);
    return key;
}

std::string reference_base64(const Bytes& bytes) {
    // EVP_EncodeBlock writes a NUL after the text, hence the one extra byte, which the resize
    // drops again. For 96 bytes the buffer is 129 long and `n` is 128.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes reference_unbase64(const std::string& text) {
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    EXPECT_GE(n, 0);
    std::size_t len = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte comes off for each '=' at
    // the end. A 172-character text with one '=' decodes to 129 bytes, of which 128 are real.
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) --len;
    out.resize(len);
    return out;
}

// Gives 32 different bytes, because steps of 13 don't repeat within 256; seed 1 starts 1, 14, 27.
// A salt or IV with differing bytes shows up a swapped or shifted copy, and fixed ones make the
// reference text the same on each run.
Block block_of(std::uint8_t seed) {
    Block b;
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(seed + 13 * i);
    return b;
}

// Enciphers `padded` (already padded, or deliberately not) the way the game's content is.
std::string reference_encipher(const Bytes& padded, std::string_view pass,
                               const Block& salt = block_of(1), const Block& iv = block_of(2)) {
    // libmcrypt works in place, so the caller's bytes are copied first. Their count must be a
    // multiple of 32, as nothing is padded here.
    Bytes body = padded;
    mcrypt_rijndael256_cbc(McryptDirection::Encrypt, reference_key(pass, salt), iv, body);
    // Salt, IV, body is the order in which the tests also read the parts back, at offsets 0, 32
    // and 64.
    Bytes all(salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    return reference_base64(all);
}

Bytes pkcs7(std::string_view text) {
    Bytes b(text.begin(), text.end());
    // The pad is never 0: "Hello" gets 27 bytes of value 27, and a text of exactly 32 bytes gets a
    // further 32 bytes of value 32. That is how the last byte can always be read as a pad count.
    const std::size_t pad = 32 - text.size() % 32;
    b.insert(b.end(), pad, static_cast<std::uint8_t>(pad));
    return b;
}

// Checking `why` keeps a case from passing because some other check refused it first. An exception
// of another type is not caught here and fails the test through the framework.
void expect_decrypt_fails(std::string_view text, std::string_view pass, std::string_view why) {
    try {
        const std::string plain = StringCipher::Decrypt(text, pass);
        ADD_FAILURE() << "deciphered to " << plain.size() << " bytes instead of failing";
    } catch (const CipherError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string(why)));
    }
}

TEST(StringCipher, RoundTripsTexts) {
    // Whole sentences are added until the length reaches 8192 bytes, so the text is never cut
    // inside an accented letter, which Encrypt would refuse as broken UTF-8.
    const std::string eight_kib = [] {
        std::string s;
        while (s.size() < 8192) s += "We keep your data private. Nous protégeons vos données. ";
        return s;
    }();
    const std::pair<std::string, std::string> cases[] = {
        {"", kPass},
        {"Hello", kPass},
        {std::string(31, 'a'), kPass},
        {std::string(32, 'b'), kPass},  // a whole block: a full block of padding follows
        {std::string(33, 'c'), kPass},
        {"Confidentialité — プライバシー 🤖 Ünïcödé", kPass},
        {std::string("nul\0inside", 10), kPass},
        {"same text, empty pass phrase", ""},
        {"pass phrase with accents", "mot de passe été ✓"},
        {eight_kib, kPass},
    };
    for (const auto& [plain, pass] : cases) {
        SCOPED_TRACE(plain.substr(0, 40));
        const std::string enciphered = StringCipher::Encrypt(plain, pass);
        // 64 bytes of salt and IV, then the text rounded up to the next block, with a whole block
        // more when it already fits: 31 bytes give 96, 32 give 128 and 33 give 128.
        EXPECT_EQ(reference_unbase64(enciphered).size(), 64 + 32 * (plain.size() / 32 + 1));
        EXPECT_EQ(StringCipher::Decrypt(enciphered, pass), plain);
    }
}

TEST(StringCipher, EmptyTextIsSaltIvAndOnePaddingBlock) {
    const std::string enciphered = StringCipher::Encrypt("", kPass);
    EXPECT_EQ(enciphered.size(), 128u);  // 96 bytes in Base64
    const Bytes raw = reference_unbase64(enciphered);
    ASSERT_EQ(raw.size(), 96u);

    Block salt;
    Block iv;
    std::copy_n(raw.begin(), 32, salt.begin());
    std::copy_n(raw.begin() + 32, 32, iv.begin());
    Bytes body(raw.begin() + 64, raw.end());
    // The key comes from the salt found in the text itself, so this also shows that the salt is
    // stored in the clear at the front.
    mcrypt_rijndael256_cbc(McryptDirection::Decrypt, reference_key(kPass, salt), iv, body);
    // The whole body is padding: 32 bytes, each of value 32.
    EXPECT_EQ(body, Bytes(32, 32));
}

TEST(StringCipher, AgreesWithAnIndependentBuildOfTheFormat) {
    const std::string text =
        "Politique de confidentialité: 個人情報 — 1234567890 " + std::string(70, '.');
    const std::string pass = "Ünicode pass";

    // Ours deciphered by the reference.
    const Bytes raw = reference_unbase64(StringCipher::Encrypt(text, pass));
    // The fixed-offset copies below need the salt, the IV and at least one block to be there.
    ASSERT_GE(raw.size(), 96u);
    Block salt;
    Block iv;
    std::copy_n(raw.begin(), 32, salt.begin());
    std::copy_n(raw.begin() + 32, 32, iv.begin());
    Bytes body(raw.begin() + 64, raw.end());
    mcrypt_rijndael256_cbc(McryptDirection::Decrypt, reference_key(pass, salt), iv, body);
    // Compares the body with its padding still on, so a wrong pad value is caught as well as wrong
    // text.
    EXPECT_EQ(body, pkcs7(text));

    // The reference's deciphered by ours.
    EXPECT_EQ(StringCipher::Decrypt(reference_encipher(pkcs7(text), pass), pass), text);
}

TEST(StringCipher, TwoEncryptionsOfOneTextDiffer) {
    const Bytes a = reference_unbase64(StringCipher::Encrypt("same", kPass));
    const Bytes b = reference_unbase64(StringCipher::Encrypt("same", kPass));
    ASSERT_EQ(a.size(), 96u);
    ASSERT_EQ(b.size(), 96u);
    // Salt and IV are compared separately because a new salt alone changes the key and so the
    // body. With only the last check, an IV that never changed would go unnoticed.
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + 32, b.begin())) << "same salt";
    EXPECT_FALSE(std::equal(a.begin() + 32, a.begin() + 64, b.begin() + 32)) << "same IV";
    EXPECT_NE(a, b);

    const auto r1 = StringCipher::Generate256BitsOfRandomEntropy();
    const auto r2 = StringCipher::Generate256BitsOfRandomEntropy();
    EXPECT_NE(r1, r2);
    EXPECT_NE(r1, Block{});
}

TEST(StringCipher, WrongPassPhraseFails) {
    const std::string texts[] = {"Hello", std::string(32, 'x'), std::string(1000, 'y')};
    // Near misses of kPass: one character short, one too many, the other case and a trailing
    // space. The last shows that the pass phrase is not trimmed.
    const char* wrong[] = {"", "tr0ub4dor&", "tr0ub4dor&33", "TR0UB4DOR&3", "tr0ub4dor&3 "};
    for (const auto& text : texts) {
        const std::string enciphered = StringCipher::Encrypt(text, kPass);
        for (const char* pass : wrong) {
            SCOPED_TRACE(std::string("pass '") + pass + "', text of " +
                         std::to_string(text.size()));
            // Usually the padding check, now and then the UTF-8 check catches it.
            EXPECT_THROW(StringCipher::Decrypt(enciphered, pass), CipherError);
        }
    }
}

TEST(StringCipher, MalformedInputsFail) {
    const std::string good = reference_encipher(pkcs7("Hello"), kPass);  // 96 bytes, no '='
    ASSERT_EQ(StringCipher::Decrypt(good, kPass), "Hello");
    // 40 text bytes pad to 64, which with salt and IV makes 128 bytes or 172 characters. The
    // padding cases below need a text that ends in '='.
    const std::string two_blocks = reference_encipher(pkcs7(std::string(40, 'z')), kPass);
    ASSERT_EQ(two_blocks.back(), '=');  // 128 bytes end in one padding character

    auto with = [](std::string s, std::size_t at, char c) {
        s[at] = c;
        return s;
    };
    // This is well-formed Base64, so only the length checks can refuse it. The least length is 96:
    // 95 is too short, while 97 and 112 are long enough but leave a body of 33 or 48 bytes.
    auto raw = [](std::size_t n) { return reference_base64(Bytes(n, 0x41)); };
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"empty", "", "too short"},
        {"character outside the alphabet", with(good, 10, '*'), "Base64"},
        {"URL-safe character", with(good, 10, '-'), "Base64"},
        {"leading new line", "\n" + good, "Base64"},
        {"trailing no-break space", good + "\xc2\xa0", "Base64"},
        {"trailing NUL", good + std::string(1, '\0'), "Base64"},
        {"white space before the padding", two_blocks.substr(0, 127) + "\n=", "Base64"},
        {"white space inside", good.substr(0, 64) + " " + good.substr(64), "Base64"},
        {"padding removed", two_blocks.substr(0, two_blocks.size() - 1), "Base64"},
        {"padding doubled", two_blocks + "=", "Base64"},
        {"padding in the middle", "AA==" + good, "Base64"},
        {"salt and IV only", raw(64), "too short"},
        {"one byte short of a block", raw(95), "too short"},
        {"block plus one byte", raw(97), "whole number"},
        {"block and a half", raw(64 + 48), "whole number"},
    };
    for (const auto& c : cases) {
        // The name identifies the case, since several of the texts differ only in a character that
        // doesn't print.
        SCOPED_TRACE(c.name);
        expect_decrypt_fails(c.text, kPass, c.why);
    }
}

TEST(StringCipher, TrailingAsciiWhiteSpaceIsAllowed) {
    // Editors save the shipped file with a newline (or CR LF) at its end.
    const std::string good = StringCipher::Encrypt("Privacy", kPass);
    // The last tail holds all six ASCII white-space characters. Only the end is forgiven:
    // MalformedInputsFail has the same characters refused at the front, in the middle and before
    // the '='.
    for (const char* tail : {"\n", "\r\n", "\n\n", " ", "\t", " \t\r\n\v\f"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(tail)));
        EXPECT_EQ(StringCipher::Decrypt(good + tail, kPass), "Privacy");
    }
}

TEST(StringCipher, BadPaddingAndNonUtf8Fail) {
    // Makes one 32-byte plain block of `head` followed by `fill`. The padding is right only when
    // `fill` is 32 less the head's length, such as 29 after three bytes.
    auto block = [](std::string_view head, std::uint8_t fill) {
        Bytes b(head.begin(), head.end());
        b.resize(32, fill);
        return b;
    };
    Bytes full_pad(32, 32);
    Bytes first_pad_byte_off = full_pad;
    // Damage at the far end of the padding is found only if every pad byte is compared, not just
    // the last one.
    first_pad_byte_off[0] = 31;
    Bytes middle_pad_byte_off = full_pad;
    middle_pad_byte_off[17] = 0;
    // Starts as correct padding of 29 bytes; then the last byte claims a pad of 2 while the byte
    // before it says 3.
    Bytes two_then_three = block("abc", 0x1d);
    two_then_three[30] = 3;
    two_then_three[31] = 2;
    // The first block is sound, so this fails only if the check looks at the end of the body.
    Bytes second_block_bad = pkcs7(std::string(32, 'q'));  // 32 text bytes + 32 padding bytes
    second_block_bad.back() = 0;
    Bytes pad_past_block = Bytes(32, 'q');  // every byte of the last block says 33
    pad_past_block.resize(64, 33);

    // The UTF-8 cases carry correct padding, for example one bad byte and 31 bytes of value 31, so
    // they get past the padding check and fail on the text alone.
    const struct {
        const char* name;
        Bytes padded;
        const char* why;  // empty: deciphers
        std::string plain;
    } cases[] = {
        {"pad byte 0", block("abc", 0), "padding", ""},
        {"pad byte 33", block("abc", 33), "padding", ""},
        {"pad byte 255", block("abc", 255), "padding", ""},
        {"pad 33 filling the only block", Bytes(32, 33), "padding", ""},
        {"pad 33 filling the second block", pad_past_block, "padding", ""},
        {"pad bytes disagree", two_then_three, "padding", ""},
        {"first byte of a full pad block", first_pad_byte_off, "padding", ""},
        {"middle byte of a full pad block", middle_pad_byte_off, "padding", ""},
        {"bad pad after a good block", second_block_bad, "padding", ""},
        {"invalid UTF-8 byte", block("\xff", 31), "UTF-8", ""},
        {"overlong encoding", block("\xc0\xaf", 30), "UTF-8", ""},
        {"surrogate", block("\xed\xa0\x80", 29), "UTF-8", ""},
        {"truncated sequence", block("ok\xe2\x82", 28), "UTF-8", ""},
        {"full pad block", full_pad, "", ""},
        {"one pad byte", block(std::string(31, 'k'), 1), "", std::string(31, 'k')},
        {"three-byte character before the pad", block("\xe2\x82\xac", 29), "", "\xe2\x82\xac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = reference_encipher(c.padded, kPass);
        if (*c.why == '\0') {
            EXPECT_EQ(StringCipher::Decrypt(text, kPass), c.plain);
        } else {
            expect_decrypt_fails(text, kPass, c.why);
        }
    }
}

// CBC lets a changed IV byte change the same plain-text byte; every padding byte is checked.
TEST(StringCipher, FlippedPaddingBytesFail) {
    const Bytes good = reference_unbase64(StringCipher::Encrypt("Hello", kPass));
    ASSERT_EQ(good.size(), 96u);
    for (std::size_t at : {5u, 6u, 20u, 30u, 31u}) {  // the padding is plain-text bytes 5..31
        SCOPED_TRACE(at);
        Bytes flipped = good;
        // The IV starts at raw byte 32, so this flips one bit of plain byte `at`. "Hello" is
        // padded with the value 27, which becomes 26. At 31 the pad count itself changes to 26,
        // and the check must still fail.
        flipped[32 + at] ^= 0x01;
        expect_decrypt_fails(reference_base64(flipped), kPass, "padding");
    }
}

TEST(StringCipher, EncryptRefusesNonUtf8) {
    // Decrypt refuses these same bytes, so letting them through here would make a text that could
    // never be read back. The second string encodes a lone surrogate, which UTF-8 doesn't allow.
    EXPECT_THROW(StringCipher::Encrypt("bad \xff byte", kPass), CipherError);
    EXPECT_THROW(StringCipher::Encrypt("\xed\xa0\x80", kPass), CipherError);
}

}  // namespace
}  // namespace rr::EncryptStringSample
