// libFuzzer target for the content cipher. The first byte picks what the rest is:
//   0: an enciphered text as it would be read from a file;
//   1: raw bytes, Base64-encoded here so that length, padding and UTF-8 checks get reached;
//   2: a plain text, enciphered and deciphered again.
// Any crash, sanitizer report or broken property below is a finding.

#include "state/cipher/base64.hpp"
#include "state/cipher/string_cipher.hpp"

#include <utf8/core.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using rr::EncryptStringSample::CipherError;
using rr::EncryptStringSample::StringCipher;

constexpr std::string_view kPass = "fuzz pass phrase";

void check(bool ok) {
    if (!ok) std::abort();
}

void decrypt_must_fail_or_give_utf8(std::string_view text) {
    try {
        const std::string plain = StringCipher::Decrypt(text, kPass);
        check(utf8::is_valid(plain.begin(), plain.end()));
        // Salt, IV and padding around the text: never longer than what came in.
        check(plain.size() + 64 + 1 <= text.size() / 4 * 3);
    } catch (const CipherError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            // Strict Base64 accepts only canonical text, so decoding and encoding again is
            // the identity on everything it accepts.
            const auto decoded = rr::cipher::base64_decode(rest);
            if (decoded) check(rr::cipher::base64_encode(*decoded) == rest);
            decrypt_must_fail_or_give_utf8(rest);
            break;
        }
        case 1: {
            const std::span<const std::uint8_t> bytes(data + 1, size - 1);
            decrypt_must_fail_or_give_utf8(rr::cipher::base64_encode(bytes));
            break;
        }
        case 2: {
            if (utf8::is_valid(rest.begin(), rest.end())) {
                check(StringCipher::Decrypt(StringCipher::Encrypt(rest, kPass), kPass) == rest);
            } else {
                try {
                    StringCipher::Encrypt(rest, kPass);
                    check(false);
                } catch (const CipherError&) {
                }
            }
            break;
        }
    }
    return 0;
}
