// The mixer's cost in the audio callback: one 512-frame callback (about 11 ms of sound)
// with 4, 16 and all 32 voices sounding at changing pitches, over the game's own clips;
// items_per_second is frames of sound mixed a second (real time needs 48000). And the
// time the synthesiser takes to make every clip at start.

#include "audio/mixer.hpp"
#include "audio/synth.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace rr::audio;

void BM_MixerCallback(benchmark::State& state) {
    const auto bank = make_game_sounds();
    std::vector<const Clip*> clips;
    for (const auto& [name, clip] : bank->clips()) clips.push_back(&clip);
    Mixer mixer;
    const auto voices = static_cast<std::uint32_t>(state.range(0));
    for (std::uint32_t v = 1; v <= voices; ++v) {
        Command c;
        c.kind = Command::Kind::Play;
        c.voice = v;
        c.clip = clips[v % clips.size()];
        c.loop = true;
        c.gain = 0.2f;
        c.pitch = 0.7f + 0.05f * static_cast<float>(v);
        mixer.apply(c);
    }
    constexpr std::size_t kFrames = 512;
    std::vector<std::int16_t> out(kFrames * kChannels);
    for (auto _ : state) {
        mixer.render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFrames));
}
BENCHMARK(BM_MixerCallback)->Arg(4)->Arg(16)->Arg(32)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SynthesiseGameSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(make_game_sounds());
}
BENCHMARK(BM_SynthesiseGameSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
