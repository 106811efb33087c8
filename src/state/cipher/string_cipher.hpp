#pragma once
// Enciphers and deciphers the texts shipped beside the game (the privacy and consent
// texts). An enciphered text is Base64 of salt(32) + IV(32) + cipher text, where the
// cipher text is Rijndael with a 32-byte block and key in CBC mode with PKCS#7 padding
// and the key is PBKDF2-HMAC-SHA1 (1000 iterations) of the pass phrase and the salt.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr::EncryptStringSample {

// Why a text could not be deciphered (or, rarely, enciphered); the message is fit for a
// log line and never contains the pass phrase or any key material.
class CipherError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class StringCipher {
  public:
    static constexpr int DerivationIterations = 1000;
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t SaltSize = 32;
    static constexpr std::size_t IvSize = 32;
    static constexpr std::size_t BlockSize = 32;

    // A fresh salt and IV on every call, so two encryptions of one text differ. Throws
    // CipherError when plainText is not UTF-8 (Decrypt would refuse the result) or the
    // system's random generator fails.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

    // The UTF-8 text, or CipherError when cipherText is not canonical Base64 (which may be
    // followed by ASCII white space: space, tab, CR, LF, VT, FF, and nothing else), is shorter
    // than salt, IV and one block, is not a whole number of blocks, has bad padding, or
    // deciphers to bytes that are not UTF-8 (both of the last are what a wrong pass phrase
    // gives).
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

    // 32 bytes from the crypto library's secure generator; throws CipherError if it cannot deliver.
    static std::array<std::uint8_t, 32> Generate256BitsOfRandomEntropy();
};

}  // namespace rr::EncryptStringSample
