/*
 * Compares the engine's audio state with what was last sent and turns the differences into mixer
 * commands. Each source carries a `heard` record of its current voice and the levels last sent for
 * it, while the director remembers the master gain, the hold flags and the tap count. `collect`
 * updates both; `snapshot` only reads them, so it describes the state as of the last `collect`.
 */
#include "audio/director.hpp"

#include "engine/audio.hpp"
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>

namespace rr::audio {

namespace {

// std::clamp would let a NaN through, and a NaN differs from itself, so `collect` would send a Set
// every frame. Infinities take the fallback too, not the nearer bound.
float clamped(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

SoundDirector::Wanted SoundDirector::wanted(const platform::AudioSource& s) {
    Wanted w;
    w.audible = s.is_playing() && s.is_active_and_enabled();
    w.gain = s.mute ? 0.0f : clamped(s.volume, 0.0f, 1.0f, 0.0f);
    w.pitch = clamped(s.pitch, 0.05f, 4.0f, 1.0f);
    w.pan = clamped(s.pan, -1.0f, 1.0f, 0.0f);
    return w;
}

Command SoundDirector::play(const platform::AudioSource& s, const Clip& clip, const Wanted& w,
                            std::uint32_t voice) const {
    Command c;
    c.kind = Command::Kind::Play;
    c.voice = voice;
    c.clip = &clip;
    c.loop = s.loop;
    c.pausable = !s.ignore_pause;
    c.gain = w.gain;
    c.pitch = w.pitch;
    c.pan = w.pan;
    return c;
}

const Clip* SoundDirector::clip_for(platform::Engine& engine, const std::string& name) {
    if (name.empty()) return nullptr;
    if (const Clip* c = clips_.find(name)) return c;
    // `insert` reports true only for a new name, so each missing clip is logged once however often
    // it is played.
    if (missing_.insert(name).second)
        engine.log().errorf("audio: there is no sound \"{}\"; the source stays silent", name);
    return nullptr;
}

void SoundDirector::collect(platform::Engine& engine, std::vector<Command>& out) {
    platform::AudioState& state = engine.audio;
    const float master = clamped(engine.master_volume, 0.0f, 1.0f, 0.0f);
    if (first_ || master != master_) {
        Command c;
        c.kind = Command::Kind::Master;
        c.gain = master;
        out.push_back(c);
        master_ = master;
    }
    if (first_ || state.paused != paused_ || state.in_background != background_) {
        Command c;
        c.kind = Command::Kind::Hold;
        c.paused = paused_ = state.paused;
        c.background = background_ = state.in_background;
        out.push_back(c);
    }
    first_ = false;

    for (std::uint32_t voice : state.released_voices) {
        Command c;
        c.kind = Command::Kind::Stop;
        c.voice = voice;
        out.push_back(c);
    }
    state.released_voices.clear();

    for (platform::AudioSource* s : state.sources) {
        platform::AudioSource::Heard& heard = s->heard;
        const Wanted w = wanted(*s);
        // Two plays between calls count as one restart. With voice 5 sounding, a restart sends
        // Stop 5 and then Play under a fresh number, so the old voice can fade while the new one
        // starts.
        const bool restarted = s->play_count() != heard.plays;
        if (heard.voice != 0 && (restarted || !w.audible)) {
            Command c;
            c.kind = Command::Kind::Stop;
            c.voice = heard.voice;
            out.push_back(c);
            heard.voice = 0;
        }
        // Updated even when the source is inaudible, so a play missed while disabled does not
        // start late once the source is enabled.
        heard.plays = s->play_count();
        if (restarted && w.audible) {
            if (const Clip* clip = clip_for(engine, s->clip)) {
                heard.voice = next_voice_++;
                out.push_back(play(*s, *clip, w, heard.voice));
                heard.gain = w.gain;
                heard.pitch = w.pitch;
                heard.pan = w.pan;
            }
        } else if (heard.voice != 0 &&
                   (w.gain != heard.gain || w.pitch != heard.pitch || w.pan != heard.pan)) {
            Command c;
            c.kind = Command::Kind::Set;
            c.voice = heard.voice;
            c.gain = heard.gain = w.gain;
            c.pitch = heard.pitch = w.pitch;
            c.pan = heard.pan = w.pan;
            out.push_back(c);
        }
    }

    // Several taps since the last call make one sound: a count going from 3 to 5 sends a single
    // Play.
    if (state.taps != taps_) {
        taps_ = state.taps;
        if (const Clip* tap = clip_for(engine, kTapClip)) {
            Command c;
            c.kind = Command::Kind::Play;
            c.voice = next_voice_++;
            c.clip = tap;
            c.pausable = false;  // the pause panel's own buttons are heard
            c.gain = kTapGain;
            out.push_back(c);
        }
    }
    Command tick;
    tick.kind = Command::Kind::Tick;
    out.push_back(tick);
}

void SoundDirector::snapshot(platform::Engine& engine, std::vector<Command>& out) const {
    Command master;
    master.kind = Command::Kind::Master;
    master.gain = master_;
    out.push_back(master);
    Command hold;
    hold.kind = Command::Kind::Hold;
    hold.paused = paused_;
    hold.background = background_;
    out.push_back(hold);
    // One-shots are skipped because they would be heard again from their start. Loops keep their
    // voice numbers and last sent levels, so later Set and Stop commands from `collect` fit this
    // mixer as well.
    for (const platform::AudioSource* s : engine.audio.sources) {
        if (s->heard.voice == 0 || !s->loop) continue;
        const Clip* clip = clips_.find(s->clip);
        if (!clip) continue;
        Wanted w;
        w.gain = s->heard.gain;
        w.pitch = s->heard.pitch;
        w.pan = s->heard.pan;
        out.push_back(play(*s, *clip, w, s->heard.voice));
    }
}

}  // namespace rr::audio
