#pragma once
// libmcrypt's "rijndael-256" in CBC mode, the independent implementation our block cipher is
// checked against. Test-only.

#include <mcrypt.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace rr::testing {

enum class McryptDirection { Encrypt, Decrypt };

// CBC over whole blocks with libmcrypt; `data` is changed in place.
inline void mcrypt_rijndael256_cbc(McryptDirection direction,
                                   const std::array<std::uint8_t, 32>& key,
                                   const std::array<std::uint8_t, 32>& iv,
                                   std::vector<std::uint8_t>& data) {
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    ASSERT_NE(td, nullptr) << "libmcrypt has no rijndael-256";  // MCRYPT_FAILED is 0
    ASSERT_EQ(mcrypt_enc_get_block_size(td), 32);
    auto k = key;
    auto v = iv;
    ASSERT_EQ(mcrypt_generic_init(td, k.data(), static_cast<int>(k.size()), v.data()), 0);
    const int rc = direction == McryptDirection::Encrypt
                       ? mcrypt_generic(td, data.data(), static_cast<int>(data.size()))
                       : mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    ASSERT_EQ(rc, 0);
}

}  // namespace rr::testing
