/*
 * Checks a Rijndael cipher with 32-byte blocks and a 32-byte key against a published vector,
 * against libmcrypt on random CBC messages, and against itself when one message is split over
 * several calls. The CBC calls work in place and carry their state in a chaining block owned by
 * the caller, so the tests set that block back to the IV before each new message. A length that is
 * not a multiple of 32 must throw.
 */
#include "state/cipher/rijndael256.hpp"

#include "mcrypt_reference.hpp"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::cipher {
namespace {

using rr::testing::mcrypt_rijndael256_cbc;
using rr::testing::McryptDirection;

// Takes two digits at a time, so "2b7e" gives 0x2b and 0x7e. The `i + 1` bound leaves out a last
// digit that has no partner.
std::vector<std::uint8_t> from_hex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// `v` must hold at least 32 bytes, since the copy doesn't check; bytes after the 32nd are ignored.
std::array<std::uint8_t, 32> array32(const std::vector<std::uint8_t>& v) {
    std::array<std::uint8_t, 32> a{};
    std::copy_n(v.begin(), 32, a.begin());
    return a;
}

// Brian Gladman's Rijndael vector for the 256-bit block with the 256-bit key (also in
// Bouncy Castle's RijndaelTest).
TEST(Rijndael256, KnownAnswerVector) {
    const auto key =
        array32(from_hex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe"));
    const auto plain = from_hex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
    const auto expected =
        from_hex("a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");

    const Rijndael256 r(key);
    std::vector<std::uint8_t> out(32);
    r.encrypt_block(plain.data(), out.data());
    EXPECT_EQ(out, expected);
    r.decrypt_block(expected.data(), out.data());
    EXPECT_EQ(out, plain);

    // The same vector through libmcrypt, so the agreement test below compares like with like.
    std::vector<std::uint8_t> via_mcrypt = plain;
    mcrypt_rijndael256_cbc(McryptDirection::Encrypt, key, {},
                           via_mcrypt);  // zero IV = one ECB block
    EXPECT_EQ(via_mcrypt, expected);
}

TEST(Rijndael256, CbcAgreesWithLibmcrypt) {
    // The fixed seed lets a failing trial number lead back to the same key, IV and text on a rerun
    // with the same standard library.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> blocks(1, 40);
    auto fill = [&](auto& c) {
        for (auto& b : c) b = static_cast<std::uint8_t>(byte(rng));
    };
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::array<std::uint8_t, 32> key;
        std::array<std::uint8_t, 32> iv;
        fill(key);
        fill(iv);
        std::vector<std::uint8_t> plain(32 * static_cast<std::size_t>(blocks(rng)));
        fill(plain);

        const Rijndael256 r(key);
        std::vector<std::uint8_t> ours = plain;
        // cbc_encrypt overwrites the chaining block, so it gets a copy; `iv` itself is still
        // needed for libmcrypt and for deciphering.
        Rijndael256::Block chain = iv;
        r.cbc_encrypt(ours, chain);
        std::vector<std::uint8_t> theirs = plain;
        mcrypt_rijndael256_cbc(McryptDirection::Encrypt, key, iv, theirs);
        ASSERT_EQ(ours, theirs);
        // The chaining value left behind is the last cipher block.
        ASSERT_TRUE(std::equal(chain.begin(), chain.end(), ours.end() - 32));

        // By now the chain holds the last cipher block, and deciphering with that would spoil the
        // first plain block.
        chain = iv;
        r.cbc_decrypt(ours, chain);
        ASSERT_EQ(ours, plain);
        mcrypt_rijndael256_cbc(McryptDirection::Decrypt, key, iv, theirs);
        ASSERT_EQ(theirs, plain);
    }
}

TEST(Rijndael256, CbcInPiecesEqualsCbcInOneGo) {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 32> iv{};
    for (int i = 0; i < 32; ++i) {
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
        iv[i] = static_cast<std::uint8_t>(255 - i);
    }
    std::vector<std::uint8_t> plain(32 * 5);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i);
    const Rijndael256 r(key);

    std::vector<std::uint8_t> whole = plain;
    Rijndael256::Block chain = iv;
    r.cbc_encrypt(whole, chain);

    std::vector<std::uint8_t> pieces = plain;
    chain = iv;
    // The chain left by the first two blocks acts as the IV of the third. Resetting it between the
    // calls would change every block from the third on.
    r.cbc_encrypt(std::span(pieces).first(64), chain);
    r.cbc_encrypt(std::span(pieces).subspan(64), chain);
    EXPECT_EQ(pieces, whole);

    chain = iv;
    // Deciphering splits after three blocks instead of two, so the pieces need not match those
    // used to encipher.
    r.cbc_decrypt(std::span(pieces).first(96), chain);
    r.cbc_decrypt(std::span(pieces).subspan(96), chain);
    EXPECT_EQ(pieces, plain);
}

TEST(Rijndael256, CbcRefusesPartialBlocks) {
    const Rijndael256 r(std::array<std::uint8_t, 32>{});
    Rijndael256::Block iv{};
    // The lengths lie just beside the block boundaries at 0, 32 and 64.
    for (std::size_t n : {1u, 31u, 33u, 63u}) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> data(n);
        EXPECT_THROW(r.cbc_encrypt(data, iv), std::invalid_argument);
        EXPECT_THROW(r.cbc_decrypt(data, iv), std::invalid_argument);
    }
}

}  // namespace
}  // namespace rr::cipher
