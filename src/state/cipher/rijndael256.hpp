#pragma once
// Rijndael with a 32-byte block and a 32-byte key (14 rounds), the block cipher under the
// shipped content texts, with CBC over whole blocks. AES only has the 16-byte block, so
// no library we can use offers this one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rr::cipher {

class Rijndael256 {
  public:
    static constexpr std::size_t block_size = 32;
    static constexpr std::size_t key_size = 32;
    static constexpr int rounds = 14;

    using Block = std::array<std::uint8_t, block_size>;

    explicit Rijndael256(std::span<const std::uint8_t, key_size> key);
    ~Rijndael256();  // wipes both key schedules
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // One block; `in` and `out` may be the same buffer.
    void encrypt_block(const std::uint8_t* in, std::uint8_t* out) const;
    void decrypt_block(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC in place. `data` must be a whole number of blocks (std::invalid_argument
    // otherwise); `iv` is left as the chaining value for a following call.
    void cbc_encrypt(std::span<std::uint8_t> data, Block& iv) const;
    void cbc_decrypt(std::span<std::uint8_t> data, Block& iv) const;

  private:
    static constexpr std::size_t schedule_words = 8 * (rounds + 1);
    std::uint32_t enc_keys_[schedule_words];
    std::uint32_t dec_keys_[schedule_words];  // for the equivalent inverse cipher
};

}  // namespace rr::cipher
