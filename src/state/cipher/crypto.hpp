#pragma once
// The few primitives the cipher takes from a crypto library: the key derivation, random
// bytes and wiping. The game links OpenSSL's libcrypto; the page links the few files of
// Nettle these need (crypto_openssl.cpp, crypto_nettle.cpp), as libcrypto is hundreds of
// files to build for the browser.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rr::cipher {

// PBKDF2 with HMAC-SHA1 of the pass phrase and the salt, `iterations` rounds, filling
// `key`. False when the library refuses (sizes it cannot take).
bool derive_pbkdf2_sha1(std::string_view pass_phrase, std::span<const std::uint8_t> salt,
                        unsigned iterations, std::span<std::uint8_t> key);

// Bytes from the system's secure generator (the kernel's, or the browser's); false if it
// cannot deliver.
bool random_bytes(std::span<std::uint8_t> out);

// Overwrites n bytes at p with zeros in a way the compiler does not drop.
void wipe(void* p, std::size_t n);

}  // namespace rr::cipher
