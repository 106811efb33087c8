#include "state/cipher/crypto.hpp"

#include <nettle/pbkdf2.h>
#include <unistd.h>

#include <algorithm>

namespace rr::cipher {

bool derive_pbkdf2_sha1(std::string_view pass_phrase, std::span<const std::uint8_t> salt,
                        unsigned iterations, std::span<std::uint8_t> key) {
    if (iterations == 0) return false;
    static const std::uint8_t none = 0;
    const auto* pass = pass_phrase.empty() ? &none
                                           : reinterpret_cast<const std::uint8_t*>(pass_phrase.data());
    ::pbkdf2_hmac_sha1(pass_phrase.size(), pass, iterations, salt.size(),
                       salt.empty() ? &none : salt.data(), key.size(), key.data());
    return true;
}

bool random_bytes(std::span<std::uint8_t> out) {
    // getentropy gives at most 256 bytes a call.
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t n = std::min<std::size_t>(256, out.size() - done);
        if (::getentropy(out.data() + done, n) != 0) return false;
        done += n;
    }
    return true;
}

void wipe(void* p, std::size_t n) {
    // Through a volatile pointer, so the stores stay even when the bytes are not read again.
    auto* v = static_cast<volatile std::uint8_t*>(p);
    for (std::size_t i = 0; p != nullptr && i < n; ++i) v[i] = 0;
}

}  // namespace rr::cipher
