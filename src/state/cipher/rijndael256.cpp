/*
 * Encrypts and decrypts 32-byte Rijndael blocks under a 32-byte key, singly or chained as CBC. The
 * lookup tables are computed at compile time; the constructor expands the key into one schedule
 * for each direction, which the const block functions then only read. The CBC functions work in
 * place, add no padding and hand the chaining block back through the IV. AES fixes the block at 16
 * bytes, so its output does not match this.
 */
#include "state/cipher/rijndael256.hpp"

#include "state/cipher/crypto.hpp"

#include <bit>
#include <cstring>
#include <stdexcept>

// Table-driven: each full round is 32 lookups into four 1 KiB tables that fold SubBytes,
// ShiftRows and MixColumns together. The state is eight little-endian column words (row 0 in
// the low byte). With eight columns the rows shift by 1, 3 and 4, not by 1, 2 and 3 as in
// the 16-byte block.

namespace rr::cipher {
namespace {

// Multiplies by 2 in GF(2^8): a bit shifted out at the top is folded back with 0x1b, so 0x80
// becomes 0x1b.
constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication, with XOR as the addition: gf_mul(0x57, 3) is 0x57 ^ 0xae = 0xf9.
constexpr std::uint8_t gf_mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b != 0) {
        if (b & 1) r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inv_sbox[256];
    std::uint32_t te[4][256];  // forward round: S-box then one column of MixColumns
    std::uint32_t td[4][256];  // inverse round: inverse S-box then InvMixColumns
};

constexpr std::uint32_t pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return std::uint32_t{b0} | std::uint32_t{b1} << 8 | std::uint32_t{b2} << 16 |
           std::uint32_t{b3} << 24;
}

// Builds the S-boxes first, then the round tables from them. The second loop reads inv_sbox at
// every index, so it cannot be merged into the first, which fills that table out of order.
constexpr Tables make_tables() {
    Tables t{};
    // Multiplicative inverses from powers of the generator 3.
    std::uint8_t exp[256]{};
    std::uint8_t log[256]{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = p;
        log[p] = static_cast<std::uint8_t>(i);
        // p ^ 2p is 3p, so p runs through all 255 non-zero values once.
        p ^= xtime(p);
    }
    for (int x = 0; x < 256; ++x) {
        // The inverse of 3^n is 3^(255 - n). The remainder matters for x = 1, whose log is 0: it
        // maps 255 to 0 and gives exp[0] = 1. Zero has no inverse and stays 0, so its S-box entry
        // is 0x63.
        const std::uint8_t inv = x == 0 ? 0 : exp[(255 - log[x]) % 255];
        const std::uint8_t s = inv ^ std::rotl(inv, 1) ^ std::rotl(inv, 2) ^ std::rotl(inv, 3) ^
                               std::rotl(inv, 4) ^ 0x63;
        t.sbox[x] = s;
        t.inv_sbox[s] = static_cast<std::uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const std::uint32_t e = pack(gf_mul(s, 2), s, s, gf_mul(s, 3));
        const std::uint8_t i = t.inv_sbox[x];
        const std::uint32_t d = pack(gf_mul(i, 14), gf_mul(i, 9), gf_mul(i, 13), gf_mul(i, 11));
        // Each column of the MixColumns matrix is the one before it turned down by a row, so the
        // table for row k is the row 0 table rotated by k bytes.
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = std::rotl(e, 8 * k);
            t.td[k][x] = std::rotl(d, 8 * k);
        }
    }
    return t;
}

alignas(64) constexpr Tables T = make_tables();

static_assert(T.sbox[0x00] == 0x63 && T.sbox[0x01] == 0x7c && T.sbox[0x53] == 0xed);
static_assert(T.inv_sbox[0x63] == 0x00 && T.inv_sbox[0x00] == 0x52);

// memcpy allows unaligned input, and the swap on big-endian machines keeps row 0 in the low byte.
inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

inline void store32(std::uint8_t* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

inline std::uint32_t sub_word(std::uint32_t w) {
    return pack(T.sbox[w & 0xff], T.sbox[(w >> 8) & 0xff], T.sbox[(w >> 16) & 0xff],
                T.sbox[w >> 24]);
}

inline std::uint32_t inv_mix_word(std::uint32_t w) {
    // td already holds the inverse S-box; feeding it S-box outputs leaves InvMixColumns alone.
    return T.td[0][T.sbox[w & 0xff]] ^ T.td[1][T.sbox[(w >> 8) & 0xff]] ^
           T.td[2][T.sbox[(w >> 16) & 0xff]] ^ T.td[3][T.sbox[w >> 24]];
}

#define RR_B0(x) ((x)&0xff)
#define RR_B1(x) (((x) >> 8) & 0xff)
#define RR_B2(x) (((x) >> 16) & 0xff)
#define RR_B3(x) ((x) >> 24)

// Column j of a forward round takes rows 0..3 from columns j, j+1, j+3, j+4.
#define RR_ENC_COL(o, s, rk, j)                                      \
    o[j] = T.te[0][RR_B0(s[j])] ^ T.te[1][RR_B1(s[((j) + 1) & 7])] ^ \
           T.te[2][RR_B2(s[((j) + 3) & 7])] ^ T.te[3][RR_B3(s[((j) + 4) & 7])] ^ (rk)[j]

// Column j of an inverse round takes rows 0..3 from columns j, j-1, j-3, j-4.
#define RR_DEC_COL(o, s, rk, j)                                      \
    o[j] = T.td[0][RR_B0(s[j])] ^ T.td[1][RR_B1(s[((j) + 7) & 7])] ^ \
           T.td[2][RR_B2(s[((j) + 5) & 7])] ^ T.td[3][RR_B3(s[((j) + 4) & 7])] ^ (rk)[j]

// o and s must be different arrays: each new column reads four old ones, so writing in place would
// spoil the later columns.
#define RR_ROUND(COL, o, s, rk) \
    do {                        \
        COL(o, s, rk, 0);       \
        COL(o, s, rk, 1);       \
        COL(o, s, rk, 2);       \
        COL(o, s, rk, 3);       \
        COL(o, s, rk, 4);       \
        COL(o, s, rk, 5);       \
        COL(o, s, rk, 6);       \
        COL(o, s, rk, 7);       \
    } while (0)

}  // namespace

// Expands the key into the encryption schedule, then derives the decryption schedule from it. The
// first eight words are the key itself; each later word is the one eight places back XORed with
// the previous word, which is altered at every fourth word.
Rijndael256::Rijndael256(std::span<const std::uint8_t, key_size> key) {
    std::uint32_t* w = enc_keys_;
    for (int i = 0; i < 8; ++i) w[i] = load32(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    for (std::size_t i = 8; i < schedule_words; ++i) {
        std::uint32_t t = w[i - 1];
        if (i % 8 == 0) {
            t = sub_word(std::rotr(t, 8)) ^ rcon;  // RotWord moves byte 1 into the low byte
            rcon = xtime(rcon);
        } else if (i % 8 == 4) {
            t = sub_word(t);
        }
        w[i] = w[i - 8] ^ t;
    }
    // Inverse cipher keys: rounds in reverse order, InvMixColumns on the inner ones.
    for (int r = 0; r <= rounds; ++r) {
        const std::uint32_t* from = enc_keys_ + 8 * (rounds - r);
        std::uint32_t* to = dec_keys_ + 8 * r;
        for (int j = 0; j < 8; ++j) {
            // The td lookups apply InvMixColumns before the round key is added, so the inner keys
            // must have gone through it too. The first and last keys meet no such step and are
            // copied as they are.
            to[j] = (r == 0 || r == rounds) ? from[j] : inv_mix_word(from[j]);
        }
    }
}

// Both schedules must go: the last eight words of dec_keys_ are the key itself, unchanged.
Rijndael256::~Rijndael256() {
    wipe(enc_keys_, sizeof enc_keys_);
    wipe(dec_keys_, sizeof dec_keys_);
}

// in and out may be the same buffer, as the whole block is loaded before anything is stored.
void Rijndael256::encrypt_block(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = enc_keys_;
    std::uint32_t s[8];
    std::uint32_t t[8];
    for (int j = 0; j < 8; ++j) s[j] = load32(in + 4 * j) ^ rk[j];
    // Rounds go in pairs, s to t and back, which needs an even round count. With 14, the pairs
    // cover 1 to 12, round 13 leaves the state in t, and the last round follows.
    for (int r = 1; r < rounds - 1; r += 2) {
        RR_ROUND(RR_ENC_COL, t, s, rk + 8 * r);
        RR_ROUND(RR_ENC_COL, s, t, rk + 8 * (r + 1));
    }
    RR_ROUND(RR_ENC_COL, t, s, rk + 8 * (rounds - 1));
    const std::uint32_t* last = rk + 8 * rounds;
    // The last round has no MixColumns, so it takes bytes straight from the S-box, with the same
    // row shifts.
    for (int j = 0; j < 8; ++j) {
        const std::uint32_t v = pack(T.sbox[RR_B0(t[j])], T.sbox[RR_B1(t[(j + 1) & 7])],
                                     T.sbox[RR_B2(t[(j + 3) & 7])], T.sbox[RR_B3(t[(j + 4) & 7])]);
        store32(out + 4 * j, v ^ last[j]);
    }
}

// Has the same shape as encryption because dec_keys_ is already reversed and transformed. The rows
// shift the other way: column 0 takes its bytes from columns 0, 7, 5 and 4.
void Rijndael256::decrypt_block(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = dec_keys_;
    std::uint32_t s[8];
    std::uint32_t t[8];
    for (int j = 0; j < 8; ++j) s[j] = load32(in + 4 * j) ^ rk[j];
    for (int r = 1; r < rounds - 1; r += 2) {
        RR_ROUND(RR_DEC_COL, t, s, rk + 8 * r);
        RR_ROUND(RR_DEC_COL, s, t, rk + 8 * (r + 1));
    }
    RR_ROUND(RR_DEC_COL, t, s, rk + 8 * (rounds - 1));
    const std::uint32_t* last = rk + 8 * rounds;
    for (int j = 0; j < 8; ++j) {
        const std::uint32_t v =
            pack(T.inv_sbox[RR_B0(t[j])], T.inv_sbox[RR_B1(t[(j + 7) & 7])],
                 T.inv_sbox[RR_B2(t[(j + 5) & 7])], T.inv_sbox[RR_B3(t[(j + 4) & 7])]);
        store32(out + 4 * j, v ^ last[j]);
    }
}

void Rijndael256::cbc_encrypt(std::span<std::uint8_t> data, Block& iv) const {
    if (data.size() % block_size != 0) {
        throw std::invalid_argument("CBC data is not a whole number of 32-byte blocks");
    }
    // Points at the previous ciphertext block, first the IV and then the data itself, so no copy
    // is needed.
    const std::uint8_t* chain = iv.data();
    for (std::size_t off = 0; off < data.size(); off += block_size) {
        std::uint8_t* block = data.data() + off;
        for (std::size_t i = 0; i < block_size; ++i) block[i] ^= chain[i];
        encrypt_block(block, block);
        chain = block;
    }
    // Leaves the last ciphertext block in the IV, so a further call continues the same chain. With
    // empty data the IV stays as it was.
    if (!data.empty()) std::memcpy(iv.data(), chain, block_size);
}

void Rijndael256::cbc_decrypt(std::span<std::uint8_t> data, Block& iv) const {
    if (data.size() % block_size != 0) {
        throw std::invalid_argument("CBC data is not a whole number of 32-byte blocks");
    }
    Block chain = iv;
    Block saved;
    for (std::size_t off = 0; off < data.size(); off += block_size) {
        std::uint8_t* block = data.data() + off;
        // Decrypting in place overwrites the ciphertext that the next block has to be XORed with,
        // so it is kept first.
        std::memcpy(saved.data(), block, block_size);
        decrypt_block(block, block);
        for (std::size_t i = 0; i < block_size; ++i) block[i] ^= chain[i];
        chain = saved;
    }
    iv = chain;
}

#undef RR_ROUND
#undef RR_DEC_COL
#undef RR_ENC_COL
#undef RR_B3
#undef RR_B2
#undef RR_B1
#undef RR_B0

}  // namespace rr::cipher
