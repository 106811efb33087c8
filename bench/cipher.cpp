// The content cipher: Rijndael-256 CBC decryption against libmcrypt's rijndael-256 on the
// same data, and one whole Decrypt of an 8 KiB privacy text, key derivation included.

#include "state/cipher/rijndael256.hpp"
#include "state/cipher/string_cipher.hpp"

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using rr::cipher::Rijndael256;
using rr::EncryptStringSample::StringCipher;

constexpr std::size_t kCbcBytes = 64 * 1024;

struct CbcInput {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 32> iv{};
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(kCbcBytes);

    CbcInput() {
        std::mt19937 rng(42);
        for (auto& b : key) b = static_cast<std::uint8_t>(rng());
        for (auto& b : iv) b = static_cast<std::uint8_t>(rng());
        for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    }
};

void BM_Rijndael256CbcDecrypt_Ours(benchmark::State& state) {
    CbcInput in;
    const Rijndael256 cipher(in.key);
    for (auto _ : state) {
        Rijndael256::Block chain = in.iv;
        cipher.cbc_decrypt(in.data, chain);
        benchmark::DoNotOptimize(in.data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kCbcBytes);
}
BENCHMARK(BM_Rijndael256CbcDecrypt_Ours);

void BM_Rijndael256CbcDecrypt_Libmcrypt(benchmark::State& state) {
    CbcInput in;
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    if (td == nullptr) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    for (auto _ : state) {
        // Re-initialising resets the chaining value, as a fresh chain does above; the key
        // schedule it redoes is a few hundred nanoseconds against 64 KiB of blocks.
        mcrypt_generic_init(td, in.key.data(), 32, in.iv.data());
        mdecrypt_generic(td, in.data.data(), static_cast<int>(in.data.size()));
        mcrypt_generic_deinit(td);
        benchmark::DoNotOptimize(in.data.data());
        benchmark::ClobberMemory();
    }
    mcrypt_module_close(td);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kCbcBytes);
}
BENCHMARK(BM_Rijndael256CbcDecrypt_Libmcrypt);

void BM_Rijndael256CbcEncrypt_Ours(benchmark::State& state) {
    CbcInput in;
    const Rijndael256 cipher(in.key);
    for (auto _ : state) {
        Rijndael256::Block chain = in.iv;
        cipher.cbc_encrypt(in.data, chain);
        benchmark::DoNotOptimize(in.data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kCbcBytes);
}
BENCHMARK(BM_Rijndael256CbcEncrypt_Ours);

void BM_StringCipherDecrypt8KiBText(benchmark::State& state) {
    std::string text;
    while (text.size() < 8192) {
        text +=
            "We respect your privacy. This game shows ads and keeps your progress on this "
            "device only. ";
    }
    text.resize(8192);
    const std::string pass = "bench pass phrase";
    const std::string enciphered = StringCipher::Encrypt(text, pass);
    for (auto _ : state) {
        std::string plain = StringCipher::Decrypt(enciphered, pass);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 8192);
}
BENCHMARK(BM_StringCipherDecrypt8KiBText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
