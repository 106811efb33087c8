// The content cipher: Rijndael-256 CBC decryption against libmcrypt's rijndael-256 on the
// same data in one run, encryption, and one whole Decrypt of an 8 KiB privacy text, key
// derivation included. Every benchmark runs five times and reports the median run.

#include "median.hpp"
#include "state/cipher/rijndael256.hpp"
#include "state/cipher/string_cipher.hpp"

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using rr::bench::median;
using rr::cipher::Rijndael256;
using rr::EncryptStringSample::StringCipher;

constexpr std::size_t kCbcBytes = 64 * 1024;

// The same-run ratio of each repetition, for the summary line.
std::vector<double> g_paired_ratios;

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

// Our decryption and libmcrypt's on the same 64 KiB, timed in alternating batches within
// one run so both see the same machine, whatever else it is doing; the figure that counts
// is the median of the paired ratios. Each keeps its chaining value from batch to batch
// (the work per block is the same whatever it holds), so libmcrypt's initialisation, whose
// key schedule takes tens of microseconds, happens once, outside the timed loop.
void BM_Rijndael256CbcDecrypt_OursVsLibmcrypt(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CbcInput in;
    std::vector<std::uint8_t> ours_data = in.data, theirs_data = in.data;
    const Rijndael256 cipher(in.key);
    Rijndael256::Block chain = in.iv;
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED || mcrypt_generic_init(td, in.key.data(), 32, in.iv.data()) < 0) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        if (td != MCRYPT_FAILED) mcrypt_module_close(td);
        return;
    }
    auto ours = [&] {
        cipher.cbc_decrypt(ours_data, chain);
        benchmark::DoNotOptimize(ours_data.data());
        benchmark::ClobberMemory();
    };
    auto theirs = [&] {
        mdecrypt_generic(td, theirs_data.data(), static_cast<int>(theirs_data.size()));
        benchmark::DoNotOptimize(theirs_data.data());
        benchmark::ClobberMemory();
    };
    auto timed = [](auto&& batch) {
        const auto t0 = Clock::now();
        batch();
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };

    std::vector<double> ours_us, theirs_us, ratios;
    const auto n = static_cast<std::size_t>(state.max_iterations);
    ours_us.reserve(n);
    theirs_us.reserve(n);
    ratios.reserve(n);
    bool ours_first = true;
    for (auto _ : state) {
        // Taking turns at going first, so neither always finds the caches as the other left
        // them.
        double a = 0, b = 0;
        if (ours_first) {
            a = timed(ours);
            b = timed(theirs);
        } else {
            b = timed(theirs);
            a = timed(ours);
        }
        ours_first = !ours_first;
        ours_us.push_back(a);
        theirs_us.push_back(b);
        ratios.push_back(b / a);
    }
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);

    const double mb = static_cast<double>(kCbcBytes) / 1e6;
    state.counters["ours_MBps"] = mb / (median(ours_us) / 1e6);
    state.counters["libmcrypt_MBps"] = mb / (median(theirs_us) / 1e6);
    state.counters["libmcrypt_over_ours"] = median(ratios);
    g_paired_ratios.push_back(median(ratios));
}
// A fixed count, so every call of the benchmark is one of the five runs.
BENCHMARK(BM_Rijndael256CbcDecrypt_OursVsLibmcrypt)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
BENCHMARK(BM_Rijndael256CbcEncrypt_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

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
BENCHMARK(BM_StringCipherDecrypt8KiBText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_paired_ratios.empty())
        std::printf(
            "\nRijndael-256 CBC decryption, same run: libmcrypt takes %.2fx our time "
            "(median of %zu runs, each the median of its paired batches)\n",
            median(g_paired_ratios), g_paired_ratios.size());
    return 0;
}
