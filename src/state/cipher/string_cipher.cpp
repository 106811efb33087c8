#include "state/cipher/string_cipher.hpp"

#include "state/cipher/base64.hpp"
#include "state/cipher/rijndael256.hpp"

#include "state/cipher/crypto.hpp"

#include <utf8/core.h>

#include <cstring>
#include <vector>

namespace rr::EncryptStringSample {
namespace {

using Key = std::array<std::uint8_t, StringCipher::KeySize>;

// Key bytes that are wiped however the scope is left.
struct DerivedKey {
    Key bytes{};
    ~DerivedKey() { cipher::wipe(bytes.data(), bytes.size()); }
};

void derive_key(std::string_view pass_phrase, const std::uint8_t* salt, DerivedKey& key) {
    if (!cipher::derive_pbkdf2_sha1(pass_phrase, {salt, StringCipher::SaltSize},
                                    StringCipher::DerivationIterations, key.bytes)) {
        throw CipherError("StringCipher: key derivation failed");
    }
}

// Wipes a working buffer on the way out unless released.
class WipeGuard {
  public:
    WipeGuard(void* p, std::size_t n) : p_(p), n_(n) {}
    ~WipeGuard() {
        cipher::wipe(p_, n_);
    }
    void release() { p_ = nullptr; }
    WipeGuard(const WipeGuard&) = delete;
    WipeGuard& operator=(const WipeGuard&) = delete;

  private:
    void* p_;
    std::size_t n_;
};

// The pad length when the last block ends in valid PKCS#7 padding, 0 otherwise. Looks at
// every byte of the last block whatever it finds, so the time taken does not depend on
// where the padding goes wrong.
std::size_t pkcs7_pad_length(const std::uint8_t* last_block) {
    constexpr std::size_t n = StringCipher::BlockSize;
    const unsigned pad = last_block[n - 1];
    unsigned bad = static_cast<unsigned>(pad == 0) | static_cast<unsigned>(pad > n);
    for (std::size_t i = 0; i < n; ++i) {
        // Byte i (from the end, i = 0 is the last) belongs to the padding when i < pad.
        const unsigned in_pad = static_cast<unsigned>(i < pad);
        bad |= in_pad & static_cast<unsigned>(last_block[n - 1 - i] != pad);
    }
    return bad ? 0 : pad;
}

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The only slack an enciphered text is allowed: ASCII white space at its end, as editors
// leave it when they save the file.
std::string_view without_trailing_space(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::array<std::uint8_t, 32> StringCipher::Generate256BitsOfRandomEntropy() {
    std::array<std::uint8_t, 32> bytes{};
    if (!cipher::random_bytes(bytes)) {
        throw CipherError("StringCipher: the random generator failed");
    }
    return bytes;
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    if (!utf8::is_valid(plainText.begin(), plainText.end())) {
        throw CipherError("StringCipher: the text to encipher is not UTF-8");
    }
    const auto salt = Generate256BitsOfRandomEntropy();
    const auto iv = Generate256BitsOfRandomEntropy();

    const std::size_t pad = BlockSize - plainText.size() % BlockSize;  // 1..32, a whole block
    const std::size_t body = plainText.size() + pad;

    std::vector<std::uint8_t> out(SaltSize + IvSize + body);
    std::memcpy(out.data(), salt.data(), SaltSize);
    std::memcpy(out.data() + SaltSize, iv.data(), IvSize);
    std::uint8_t* text = out.data() + SaltSize + IvSize;
    if (!plainText.empty()) std::memcpy(text, plainText.data(), plainText.size());
    std::memset(text + plainText.size(), static_cast<int>(pad), pad);
    WipeGuard wipe_plain(text, body);  // plain text until enciphered, wiped if that fails

    {
        DerivedKey key;
        derive_key(passPhrase, salt.data(), key);
        const cipher::Rijndael256 rijndael(key.bytes);
        cipher::Rijndael256::Block chain = iv;
        rijndael.cbc_encrypt({text, body}, chain);
    }
    wipe_plain.release();
    return cipher::base64_encode(out);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    auto decoded = cipher::base64_decode(without_trailing_space(cipherText));
    if (!decoded) throw CipherError("StringCipher: the enciphered text is not valid Base64");
    const std::vector<std::uint8_t>& bytes = *decoded;
    if (bytes.size() < SaltSize + IvSize + BlockSize) {
        throw CipherError("StringCipher: the enciphered text is too short (" +
                          std::to_string(bytes.size()) + " bytes, at least " +
                          std::to_string(SaltSize + IvSize + BlockSize) + " needed)");
    }
    const std::size_t body = bytes.size() - SaltSize - IvSize;
    if (body % BlockSize != 0) {
        throw CipherError("StringCipher: the cipher text is not a whole number of " +
                          std::to_string(BlockSize) + "-byte blocks");
    }

    // Deciphered straight into the string that is returned; wiped on every failing path.
    std::string plain(reinterpret_cast<const char*>(bytes.data()) + SaltSize + IvSize, body);
    WipeGuard wipe_plain(plain.data(), plain.size());
    {
        DerivedKey key;
        derive_key(passPhrase, bytes.data(), key);
        const cipher::Rijndael256 rijndael(key.bytes);
        cipher::Rijndael256::Block chain;
        std::memcpy(chain.data(), bytes.data() + SaltSize, IvSize);
        rijndael.cbc_decrypt({reinterpret_cast<std::uint8_t*>(plain.data()), body}, chain);
    }

    const std::size_t pad =
        pkcs7_pad_length(reinterpret_cast<const std::uint8_t*>(plain.data()) + body - BlockSize);
    if (pad == 0) {
        throw CipherError("StringCipher: bad padding (wrong pass phrase or damaged text)");
    }
    const std::size_t length = body - pad;
    if (!utf8::is_valid(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(length))) {
        throw CipherError(
            "StringCipher: the deciphered bytes are not UTF-8 (wrong pass phrase or damaged "
            "text)");
    }
    cipher::wipe(plain.data() + length, pad);
    plain.resize(length);
    wipe_plain.release();
    return plain;
}

}  // namespace rr::EncryptStringSample
