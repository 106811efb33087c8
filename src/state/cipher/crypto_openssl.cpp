/*
 * Implements key derivation, random bytes and wiping on OpenSSL's libcrypto, turning its status
 * codes into bools.
 */
#include "state/cipher/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace rr::cipher {

bool derive_pbkdf2_sha1(std::string_view pass_phrase, std::span<const std::uint8_t> salt,
                        unsigned iterations, std::span<std::uint8_t> key) {
    // libcrypto takes these lengths and the round count as int, so a larger value would change in
    // the casts below.
    if (pass_phrase.size() > static_cast<std::size_t>(INT_MAX) ||
        salt.size() > static_cast<std::size_t>(INT_MAX) ||
        key.size() > static_cast<std::size_t>(INT_MAX) || iterations == 0 ||
        iterations > static_cast<unsigned>(INT_MAX)) {
        return false;
    }
    // Non-null pointers even for the empty pass phrase and salt.
    static const unsigned char none = 0;
    const char* pass = pass_phrase.empty() ? "" : pass_phrase.data();
    const unsigned char* s = salt.empty() ? &none : salt.data();
    return PKCS5_PBKDF2_HMAC(pass, static_cast<int>(pass_phrase.size()), s,
                             static_cast<int>(salt.size()), static_cast<int>(iterations),
                             EVP_sha1(), static_cast<int>(key.size()), key.data()) == 1;
}

// A request above INT_MAX bytes is refused whole, not split. On false the contents of the buffer
// are not to be relied on.
bool random_bytes(std::span<std::uint8_t> out) {
    if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

// A plain memset before memory is released may be optimised away; OPENSSL_cleanse is not. Null is
// skipped whatever n says.
void wipe(void* p, std::size_t n) {
    if (p != nullptr) OPENSSL_cleanse(p, n);
}

}  // namespace rr::cipher
