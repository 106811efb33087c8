#include "audio/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace rr::audio {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

std::size_t frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// A note's frequency: 69 is the A at 440 Hz.
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

enum class Wave { Sine, Triangle, Square, Saw, Bell };

struct Tone {
    double at = 0;      // seconds into the clip
    double length = 0;  // seconds, release included
    double freq = 440;
    double amp = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.004;
    double release = 0.03;
    double decay = 0;        // exponential decay per second after the attack
    double glide = 0;        // semitones moved over the length
    double vibrato = 0;      // semitones of vibrato
    double vibrato_hz = 5.5;
};

double within_a_turn(double phase) {
    while (phase >= kTau) phase -= kTau;
    return phase;
}

// The bell's partials above its fundamental, which are no whole multiples of it.
constexpr std::array<double, 2> kBellRatios{2.76, 5.4};

// A wave's partials, kept few and under the Nyquist frequency so nothing aliases. Each
// phase is kept within one turn: sines of large arguments cost much more.
double wave_at(Wave w, double phase, const std::array<double, 2>& bell, double freq) {
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Bell:
            return std::sin(phase) + 0.45 * std::sin(bell[0]) + 0.2 * std::sin(bell[1]);
        default:
            break;
    }
    // sin(k x) for k = 1, 2, ... by the recurrence sin(k x) = 2 cos x sin((k-1) x) - sin((k-2) x).
    const double twice_cos = 2 * std::cos(phase);
    double before = 0, now = std::sin(phase), sum = 0;
    for (int k = 1; k <= 9 && k * freq < 16000; ++k) {
        if (w == Wave::Saw) {
            sum += now / k;
        } else if (k % 2 == 1) {
            const double a = w == Wave::Square ? 1.0 / k : 1.0 / (k * k);
            sum += (w == Wave::Triangle && (k / 2) % 2 == 1 ? -a : a) * now;
        }
        const double next = twice_cos * now - before;
        before = now;
        now = next;
    }
    return sum * (w == Wave::Triangle ? 0.81 : 0.7);
}

// Adds the tone; with `wrap`, what runs past the end comes round to the start, so a loop
// has no seam.
void add(std::vector<float>& out, const Tone& t, bool wrap = false) {
    const std::size_t start = frames(t.at), n = frames(t.length);
    const bool bends = t.glide != 0 || t.vibrato != 0;
    const double fall = std::exp(-t.decay / kSampleRate);  // the decay of one frame
    double phase = 0, decayed = 1, f = t.freq;
    std::array<double, 2> bell{};
    for (std::size_t i = 0; i < n; ++i) {
        const double s = double(i) / kSampleRate;
        double env = std::min(1.0, s / t.attack) * std::min(1.0, (t.length - s) / t.release);
        if (t.decay > 0 && s > t.attack) env *= (decayed *= fall);
        // A bend moves slowly: its frequency is worked out every 16 frames (a third of a
        // millisecond), which no ear tells from every frame.
        if (bends && i % 16 == 0)
            f = t.freq * std::pow(2.0, (t.glide * s / t.length +
                                        t.vibrato * std::sin(kTau * t.vibrato_hz * s)) / 12.0);
        const double x = t.amp * std::max(0.0, env) * wave_at(t.wave, phase, bell, f);
        const double turn = kTau * f / kSampleRate;
        phase = within_a_turn(phase + turn);
        for (std::size_t k = 0; k < bell.size(); ++k)
            bell[k] = within_a_turn(bell[k] + kBellRatios[k] * turn);
        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap || out.empty()) break;
            at %= out.size();
        }
        out[at] += static_cast<float>(x);
    }
}

// Noise from a fixed seed, through a one-pole low pass (and a high pass when `high` > 0).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double white() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
    double filtered(double low_hz, double high_hz = 0) {
        const double a = 1.0 - std::exp(-kTau * low_hz / kSampleRate);
        low_ += a * (white() - low_);
        if (high_hz <= 0) return low_;
        const double b = 1.0 - std::exp(-kTau * high_hz / kSampleRate);
        floor_ += b * (low_ - floor_);
        return low_ - floor_;
    }

  private:
    std::uint32_t state_;
    double low_ = 0, floor_ = 0;
};

void add_noise(std::vector<float>& out, double at, double length, double amp, double low_hz,
               double high_hz, double decay, std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t start = frames(at), n = frames(length);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double s = double(i) / kSampleRate;
        const double env =
            std::min(1.0, s / 0.002) * std::min(1.0, (length - s) / 0.01) * std::exp(-decay * s);
        out[start + i] += static_cast<float>(amp * std::max(0.0, env) * noise.filtered(low_hz, high_hz));
    }
}

// Scales the clip so its loudest sample is `peak`.
std::vector<float> normalised(std::vector<float> s, double peak) {
    float top = 0;
    for (float x : s) top = std::max(top, std::fabs(x));
    if (top > 0)
        for (float& x : s) x = static_cast<float>(x * peak / top);
    return s;
}

// Folds the last `overlap` seconds onto the first ones with a cross-fade, for a loop made
// of something that does not repeat by itself (noise).
std::vector<float> crossfaded_loop(std::vector<float> s, double overlap) {
    const std::size_t n = std::min(frames(overlap), s.size() / 2);
    const std::size_t keep = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        s[i] = static_cast<float>(s[i] * t + s[keep + i] * (1.0 - t));
    }
    s.resize(keep);
    return s;
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(frames(seconds), 0.0f);
}

std::vector<float> tap() {
    auto s = silence(0.05);
    add(s, {.length = 0.05, .freq = 1500, .amp = 1, .attack = 0.001, .release = 0.01, .decay = 60,
            .glide = -7});
    return normalised(s, 0.6);
}

std::vector<float> coin() {
    auto s = silence(0.5);
    add(s, {.length = 0.09, .freq = note(83), .amp = 0.6, .wave = Wave::Square, .release = 0.01});
    add(s, {.at = 0.08, .length = 0.42, .freq = note(88), .amp = 0.6, .wave = Wave::Square,
            .release = 0.08, .decay = 7});
    add(s, {.at = 0.08, .length = 0.42, .freq = note(100), .amp = 0.2, .wave = Wave::Bell,
            .release = 0.1, .decay = 9});
    return normalised(s, 0.6);
}

// Notes one after the other (`step` apart, each `hold` long), then a chord.
std::vector<float> jingle(std::initializer_list<int> run, std::initializer_list<int> chord,
                          double step, double hold, double chord_length, Wave wave, double glide) {
    const double length = step * double(run.size()) + chord_length;
    auto s = silence(length + 0.02);
    double at = 0;
    for (int m : run) {
        add(s, {.at = at, .length = hold, .freq = note(m), .amp = 0.5, .wave = wave,
                .release = 0.04, .decay = 2});
        at += step;
    }
    for (int m : chord)
        add(s, {.at = at, .length = chord_length, .freq = note(m), .amp = 0.35, .wave = wave,
                .release = 0.3, .decay = 1.5, .glide = glide, .vibrato = 0.1});
    return s;
}

std::vector<float> finish() {
    return normalised(jingle({60, 64, 67, 72}, {72, 76, 79}, 0.12, 0.14, 0.7, Wave::Saw, 0), 0.6);
}
std::vector<float> win() {
    return normalised(jingle({67, 72, 76, 79, 76, 79}, {72, 76, 79, 84}, 0.1, 0.12, 0.9,
                             Wave::Square, 0),
                      0.6);
}
std::vector<float> fail() {
    return normalised(jingle({67, 66, 65}, {64, 55}, 0.28, 0.3, 0.9, Wave::Triangle, -1.0), 0.6);
}

std::vector<float> reward_coins() {
    auto s = silence(1.0);
    for (int i = 0; i < 8; ++i) {
        const double at = 0.07 * i;
        add(s, {.at = at, .length = 0.3, .freq = note(84 + (i % 4) * 2 + (i / 4) * 12),
                .amp = 0.45, .wave = Wave::Bell, .release = 0.1, .decay = 10});
    }
    return normalised(s, 0.6);
}

std::vector<float> wheel_tick() {
    auto s = silence(0.02);
    add(s, {.length = 0.02, .freq = 2800, .amp = 0.6, .attack = 0.0005, .release = 0.005,
            .decay = 200});
    add_noise(s, 0, 0.015, 0.5, 6000, 1500, 250, 7);
    return normalised(s, 0.45);
}

std::vector<float> wheel_prize() {
    auto s = silence(1.1);
    const std::array<int, 6> run{72, 76, 79, 84, 88, 91};
    for (std::size_t i = 0; i < run.size(); ++i)
        add(s, {.at = 0.06 * double(i), .length = 0.7, .freq = note(run[i]), .amp = 0.4,
                .wave = Wave::Bell, .release = 0.25, .decay = 4});
    add(s, {.at = 0.36, .length = 0.7, .freq = note(84), .amp = 0.3, .wave = Wave::Triangle,
            .release = 0.3, .decay = 2, .vibrato = 0.15});
    return normalised(s, 0.6);
}

// A tenth of a second of an engine at 60 Hz: whole periods of every partial and of the
// firing pulse, so the loop repeats without a seam at any playback rate.
std::vector<float> car_engine() {
    auto s = silence(0.1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        double x = 0;
        for (int k = 1; k <= 8; ++k) x += std::sin(kTau * 60.0 * k * t + k * 0.7) / (k * 0.8 + 0.4);
        const double pulse = 0.75 + 0.25 * std::sin(kTau * 30.0 * t);
        s[i] = static_cast<float>(x * pulse);
    }
    return normalised(s, 0.5);
}

std::vector<float> footstep() {
    auto s = silence(0.09);
    add_noise(s, 0, 0.09, 1.0, 900, 60, 45, 11);
    add(s, {.length = 0.08, .freq = 90, .amp = 0.6, .attack = 0.002, .release = 0.02, .decay = 40,
            .glide = -5});
    return normalised(s, 0.5);
}

std::vector<float> jet() {
    auto s = silence(1.3);
    Noise noise(23);
    Noise roar(29);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(noise.filtered(5000, 800) + 0.8 * roar.filtered(300, 40));
    return normalised(crossfaded_loop(s, 0.3), 0.45);
}

// Eight seconds at 120 beats a minute over four chords: bass on the beats, a soft pad and
// an arpeggio in eighths, every note's tail folded round so the loop has no seam.
std::vector<float> music_loop(const std::array<std::array<int, 3>, 4>& chords, Wave lead,
                              double pad_amp) {
    auto s = silence(8.0);
    for (int bar = 0; bar < 4; ++bar) {
        const auto& c = chords[static_cast<std::size_t>(bar)];
        const double at = 2.0 * bar;
        for (int beat = 0; beat < 4; ++beat)
            add(s, {.at = at + 0.5 * beat, .length = 0.45, .freq = note(c[0] - 24), .amp = 0.5,
                    .wave = Wave::Triangle, .attack = 0.005, .release = 0.1, .decay = 3},
                true);
        for (int m : c)
            add(s, {.at = at, .length = 2.1, .freq = note(m), .amp = pad_amp, .wave = Wave::Triangle,
                    .attack = 0.3, .release = 0.5, .vibrato = 0.05},
                true);
        for (int e = 0; e < 8; ++e) {
            const int m = c[static_cast<std::size_t>(e % 3)] + (e >= 4 ? 12 : 0);
            add(s, {.at = at + 0.25 * e, .length = 0.3, .freq = note(m), .amp = 0.22, .wave = lead,
                    .release = 0.12, .decay = 5},
                true);
        }
    }
    return normalised(s, 0.4);
}

}  // namespace

std::vector<float> robot_call(int look) {
    // Each look its own pitch, colour and rise.
    struct Voice {
        int base;
        Wave wave;
        double glide, vibrato;
    };
    static constexpr std::array<Voice, 9> kVoices{{{55, Wave::Square, 12, 0.2},
                                                   {60, Wave::Saw, 7, 0.5},
                                                   {64, Wave::Square, 19, 0.1},
                                                   {52, Wave::Triangle, 5, 0.8},
                                                   {57, Wave::Saw, 10, 0.3},
                                                   {43, Wave::Saw, 7, 0.15},
                                                   {67, Wave::Triangle, 24, 0.2},
                                                   {50, Wave::Square, -7, 0.6},
                                                   {62, Wave::Bell, 12, 0.3}}};
    const Voice& v = kVoices[static_cast<std::size_t>(std::clamp(look, 0, 8))];
    auto s = silence(0.75);
    add(s, {.length = 0.45, .freq = note(v.base), .amp = 0.5, .wave = v.wave, .attack = 0.02,
            .release = 0.08, .glide = v.glide, .vibrato = v.vibrato, .vibrato_hz = 9});
    add(s, {.at = 0.45, .length = 0.28, .freq = note(v.base + 12) * std::pow(2.0, v.glide / 12),
            .amp = 0.4, .wave = v.wave, .release = 0.1, .decay = 6});
    return normalised(s, 0.55);
}

std::shared_ptr<const ClipBank> make_game_sounds() {
    auto bank = std::make_shared<ClipBank>();
    bank->add("tap", tap());
    bank->add("coin", coin());
    bank->add("finish", finish());
    bank->add("win", win());
    bank->add("fail", fail());
    bank->add("reward-coins", reward_coins());
    bank->add("wheel-tick", wheel_tick());
    bank->add("wheel-prize", wheel_prize());
    bank->add("car-engine", car_engine());
    bank->add("footstep", footstep());
    bank->add("jet", jet());
    static constexpr std::array<const char*, 9> kLooks{"steel",  "blaze", "volt",
                                                       "frost",  "jungle", "titan",
                                                       "comet",  "shadow", "aurora"};
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        bank->add(std::string("robot-") + kLooks[i], robot_call(static_cast<int>(i)));
    bank->add("menu-music", music_loop({{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}},
                                       Wave::Square, 0.16));
    bank->add("showroom", music_loop({{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}},
                                     Wave::Bell, 0.2));
    return bank;
}

}  // namespace rr::audio
