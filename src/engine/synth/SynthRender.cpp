// Rendering clips into samples: voices, envelopes, filters, effects, loop folding.
#include "engine/synth/Synth.h"
#include "engine/synth/SynthDetail.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {

namespace {

using synth_detail::HashName;
using synth_detail::Rng;

constexpr double kPi = 3.14159265358979323846;
// Envelopes, pitches and filters are worked out once per block and eased across it.
constexpr int kBlock = 32;

// ---------------------------------------------------------------------------------------------------
// Rendering

// Falls from 1 to exactly 0 at x = 1, like an exponential decay to -60 dB.
double Fall(double x) {
    // Past the end the formula would go on below zero, so the ends are pinned.
    if (x >= 1) return 0;
    if (x <= 0) return 1;
    // exp(-6.907755) is 0.001. Subtracting that and rescaling makes the curve meet 1 and 0
    // exactly; halfway it is already down to about 0.031.
    return (std::exp(-6.907755 * x) - 0.001) / 0.999;
}

// The level while the key is down: a cosine rise over the attack, then a fall from 1 to the
// sustain level. With an attack of 0 the first test fails for every t from 0 on, so nothing is
// divided by zero.
double HeldLevel(const SynthInstrument& I, double t) {
    if (t < I.attack) return 0.5 - 0.5 * std::cos(kPi * t / I.attack);
    if (I.decay <= 0) return 1.0;
    return I.sustain + (1.0 - I.sustain) * Fall((t - I.attack) / I.decay);
}

double Envelope(const SynthInstrument& I, double t, double gate) {
    if (t < gate) return HeldLevel(I, t);
    if (I.release <= 0) return 0;
    // The release starts from the level reached at the gate, not from 1, so a note let go early
    // does not jump: with attack 0.1 and gate 0.05 it falls from 0.5.
    return HeldLevel(I, gate) * Fall((t - gate) / I.release);
}

// Seconds a note sounds for, from its start.
double NoteDuration(const SynthInstrument& I, double gate) {
    // A string ends at whichever comes first, its damping or its ring time. The floor of 0.05 s is
    // the same as in the loss computed by RenderVoice.
    if (I.kind == SynthInstrument::Kind::Pluck) return std::min(gate + I.release, std::max(I.decay, 0.05));
    double end = gate + I.release;
    // With no sustain the note is silent once its decay is over, so the rest of the gate need not
    // be rendered.
    if (I.decay > 0 && I.sustain <= 0) end = std::min(end, I.attack + I.decay);
    return std::max(end, 1e-3);
}

// Zavalishin's state-variable filter: stable under fast cutoff changes.
struct Svf {
    // ic1 and ic2 are the filter's memory; the others are coefficients from Set. Set leaves the
    // memory alone, so it can be called between samples of a running signal.
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414;
    void Set(double cutoff, double q, int sr) {
        // The tangent below shoots up towards half the sample rate, so the cutoff stops at 0.45 of
        // the rate, 19845 Hz at 44100. ControlsAt relies on this and passes its cutoff unclamped.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sr);
        const double g = std::tan(kPi * cutoff / sr);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Advances the filter by one sample and returns the chosen output. All three outputs come from
    // the same step, so the type does not affect the memory.
    double Run(double v0, SynthInstrument::Filter type) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case SynthInstrument::Filter::LowPass:
                return v2;
            case SynthInstrument::Filter::BandPass:
                return v1 * k;  // unity gain at the centre
            case SynthInstrument::Filter::HighPass:
                return v0 - k * v1 - v2;
            case SynthInstrument::Filter::None:
                break;
        }
        return v0;
    }
};

// One entry more than 4096, so that FastSin can read its right-hand neighbour at the last index.
// Initialising a local static is thread-safe in C++, which matters as the render threads share
// this table.
const std::array<float, 4097>& SineTable() {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (int i = 0; i <= 4096; ++i)
            t[i] = static_cast<float>(std::sin(2 * kPi * i / 4096.0));
        return t;
    }();
    return table;
}

inline double FastSin(double phase) {  // phase in [0, 1)
    const auto& t = SineTable();
    const double x = phase * 4096.0;
    // The position is split into an entry and a fraction, and the value lies on the line between
    // two entries. Phase 0.25 lands exactly on entry 1024, which is 1.
    const int i = static_cast<int>(x);
    const double f = x - i;
    return t[i] + (t[i + 1] - t[i]) * f;
}

// The correction that rounds off the jump of a saw or square wave to reduce aliasing. t is the
// phase and dt its step per sample; only the last sample before the wrap and the first after it
// are changed. Callers keep dt below 0.5, so the two zones do not overlap.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Bus {
    std::vector<float> dry, send;
    // Only grows, and new samples are silent. dry and send keep equal lengths. Growing may move
    // the storage, so pointers into it must be taken afterwards.
    void Ensure(size_t n) {
        if (dry.size() < n) {
            dry.resize(n, 0.f);
            send.resize(n, 0.f);
        }
    }
};

// The per-block controls shared by every kind: loudness, filter cutoff and pitch factor.
struct Controls {
    double amp;
    double cutoff;
    double pitch;
};

// Depends on nothing but its arguments, so the value at the end of one block equals the one at the
// start of the next and the eased controls join without steps.
Controls ControlsAt(const SynthInstrument& I, double t, double gate, double lfoPhase, bool withEnvelope) {
    Controls c;
    if (withEnvelope) {
        c.amp = Envelope(I, t, gate);
    } else {
        // A string makes its own decay; only the pick's onset and the damping after the gate are shaped.
        c.amp = t < I.attack ? 0.5 - 0.5 * std::cos(kPi * t / I.attack) : 1.0;
        if (t >= gate) c.amp *= I.release > 0 ? Fall((t - gate) / I.release) : 0.0;
    }
    const double lfo = I.lfo > 0 ? std::sin(2 * kPi * (I.lfo * t + lfoPhase)) : 0.0;
    // Tremolo only turns the sound down: with a depth of 0.5 the level swings between 1 and 0.5.
    if (I.lfoDepth > 0) c.amp *= 1.0 - I.lfoDepth * (0.5 + 0.5 * lfo);
    double cut = I.cutoff;
    // The glide is even in pitch, not in Hz: from 2000 to 500 it passes 1000 halfway through the
    // gate. After the gate it stays at the end value.
    if (I.cutoffEnd > 0 && gate > 0) cut *= std::pow(I.cutoffEnd / I.cutoff, std::min(t / gate, 1.0));
    // With fenv 3 the cutoff starts at 4 times its value and is back to normal after fdecay
    // seconds.
    if (I.fenv > 0) cut *= 1.0 + I.fenv * Fall(t / I.fdecay);
    if (I.lfoCut > 0) cut *= std::pow(2.0, I.lfoCut * lfo / 12.0);
    c.cutoff = cut;
    double semis = 0;
    // The offset shrinks with the square of the time left: a sweep of 12 semitones is down to 3 at
    // half of sweeptime.
    if (I.sweep != 0 && t < I.sweepTime) {
        const double x = 1.0 - t / I.sweepTime;
        semis += I.sweep * x * x;
    }
    // Vibrato swells in over the first 0.35 s. Dividing by 100 turns cents into semitones.
    if (I.vibrato > 0) semis += I.vibrato / 100.0 * std::min(t / 0.35, 1.0) * std::sin(2 * kPi * I.rate * t);
    c.pitch = std::pow(2.0, semis / 12.0);
    return c;
}

// Where one voice writes in the bus, and what every kind of voice reads per block.
struct VoiceOut {
    float* dry;
    float* send;
    size_t count;      // samples from the note's start
    double level;      // velocity times the instrument's gain
    double sendLevel;  // share that goes to the effects
    double gate;
    double lfoPhase;
    bool filtered;
    int sr;

    // The controls at a block's two ends.
    std::pair<Controls, Controls> BlockControls(const SynthInstrument& I, size_t b, size_t e,
                                                bool withEnvelope) const {
        const double t0 = static_cast<double>(b) / sr, t1 = static_cast<double>(e) / sr;
        return {ControlsAt(I, t0, gate, lfoPhase, withEnvelope),
                ControlsAt(I, t1, gate, lfoPhase, withEnvelope)};
    }
    void Add(size_t i, double y) const {
        dry[i] += static_cast<float>(y);
        send[i] += static_cast<float>(y * sendLevel);
    }
};

// A string's delay line: n whole samples and the all-pass coefficient of the fraction left over.
struct StringTuning {
    int n;
    double apc;
};

StringTuning TuneString(double sr, double f, double lpMix) {
    const double delay = sr / f - lpMix;
    int n = static_cast<int>(std::floor(delay));
    double frac = delay - n;
    if (frac < 0.2) {
        --n;
        frac += 1.0;
    }
    if (n < 2) {
        // Above what a string this short can be tuned to: the highest it can sound, still stable.
        n = 2;
        frac = 0.2;
    }
    return {n, (1.0 - frac) / (1.0 + frac)};
}

// The pluck: a low-passed noise burst without DC, at a peak of 1.
std::vector<float> ExciteString(int n, double bright, Rng& rng) {
    std::vector<float> line(n);
    double lp = 0, mean = 0, peak = 1e-9;
    const double excite = 0.15 + 0.85 * bright;
    for (int i = 0; i < n; ++i) {
        lp += excite * (rng.Bipolar() - lp);
        line[i] = static_cast<float>(lp);
        mean += lp;
    }
    mean /= n;
    for (float& v : line) {
        v -= static_cast<float>(mean);
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    }
    for (float& v : line)
        v = static_cast<float>(v / peak);
    return line;
}

// Karplus-Strong: a noise burst circulating in a tuned, lossy delay line.
void RenderString(const SynthInstrument& I, double f, double gain, const VoiceOut& out, Rng& rng) {
    const double lpMix = 0.5 - 0.45 * I.bright;  // weight of the previous sample in the loop filter
    const StringTuning tuning = TuneString(out.sr, f, lpMix);
    const int n = tuning.n;
    const double apc = tuning.apc;
    const double loss = std::pow(0.001, 1.0 / (f * std::max(I.decay, 0.05)));
    std::vector<float> line = ExciteString(n, I.bright, rng);
    Svf filter;
    double prev = 0, apX = 0, apY = 0;
    int idx = 0;
    for (size_t b = 0; b < out.count; b += kBlock) {
        const size_t e = std::min(out.count, b + kBlock);
        const auto [c0, c1] = out.BlockControls(I, b, e, false);
        if (out.filtered) filter.Set(c0.cutoff, I.q, out.sr);
        for (size_t i = b; i < e; ++i) {
            const double x = line[idx];
            const double lpOut = (1.0 - lpMix) * x + lpMix * prev;
            prev = x;
            const double ap = apc * lpOut + apX - apc * apY;
            apX = lpOut;
            apY = ap;
            line[idx] = static_cast<float>(ap * loss);
            if (++idx == n) idx = 0;
            const double a = c0.amp + (c1.amp - c0.amp) * (static_cast<double>(i - b) / kBlock);
            double y = x * a * gain;
            if (out.filtered) y = filter.Run(y, I.filter);
            out.Add(i, y);
        }
    }
}

// One string, or two a detune apart.
void RenderPluck(const SynthInstrument& I, double frequency, const VoiceOut& out, Rng& rng) {
    const int strings = I.detune > 0 ? 2 : 1;
    for (int s = 0; s < strings; ++s) {
        const double f = frequency * (s == 0 ? 1.0 : std::pow(2.0, I.detune / 1200.0));
        RenderString(I, f, out.level / strings, out, rng);
    }
}

// One sample of an oscillator at phase p advancing dt a sample, band-limited where it jumps.
double Oscillator(SynthInstrument::Wave wave, double p, double dt) {
    switch (wave) {
        case SynthInstrument::Wave::Sine:
            return FastSin(p);
        case SynthInstrument::Wave::Triangle:
            return 4.0 * std::fabs(p - 0.5) - 1.0;
        case SynthInstrument::Wave::Saw:
            return 2.0 * p - 1.0 - PolyBlep(p, dt);
        case SynthInstrument::Wave::Square: {
            double q = p + 0.5;
            if (q >= 1.0) q -= 1.0;
            return (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(q, dt);
        }
    }
    return 0.0;
}

// Hiss with the occasional crack of a fire, each dying away fast.
struct NoiseSource {
    double crack = 0;
    double crackChance;
    double Next(const SynthInstrument& I, Rng& rng) {
        double x = rng.Bipolar() * I.hiss;
        if (crackChance > 0) {
            if (rng.Uniform() < crackChance) {
                const double size = rng.Uniform();
                crack += (rng.Uniform() < 0.5 ? -1 : 1) * (0.5 + 2.5 * size * size);
            }
            x += crack;
            crack *= 0.72;
        }
        return x;
    }
};

// Up to eight detuned oscillators, or noise, through the envelope and the filter.
void RenderOscillators(const SynthInstrument& I, double frequency, const VoiceOut& out, Rng& rng) {
    const int voices = I.kind == SynthInstrument::Kind::Tone ? std::max(I.voices, I.detune > 0 ? 2 : 1) : 1;
    std::array<double, 8> phase{}, ratio{};
    for (int v = 0; v < voices; ++v) {
        phase[v] = rng.Uniform();
        const double spread = voices > 1 ? (static_cast<double>(v) / (voices - 1) - 0.5) * I.detune : 0.0;
        ratio[v] = std::pow(2.0, spread / 1200.0);
    }
    const double voiceGain = 1.0 / std::sqrt(static_cast<double>(voices));
    NoiseSource noise{0, I.crackle / out.sr};
    Svf filter;
    for (size_t b = 0; b < out.count; b += kBlock) {
        const size_t e = std::min(out.count, b + kBlock);
        const auto [c0, c1] = out.BlockControls(I, b, e, true);
        if (out.filtered) filter.Set(c0.cutoff, I.q, out.sr);
        const double inc0 = frequency * c0.pitch / out.sr, inc1 = frequency * c1.pitch / out.sr;
        for (size_t i = b; i < e; ++i) {
            const double u = static_cast<double>(i - b) / kBlock;
            const double a = c0.amp + (c1.amp - c0.amp) * u;
            double x = 0;
            if (I.kind == SynthInstrument::Kind::Noise) {
                x = noise.Next(I, rng);
            } else {
                const double inc = inc0 + (inc1 - inc0) * u;
                for (int v = 0; v < voices; ++v) {
                    const double dt = std::min(inc * ratio[v], 0.49);
                    double& p = phase[v];
                    x += Oscillator(I.wave, p, dt);
                    p += dt;
                    if (p >= 1.0) p -= 1.0;
                }
                x *= voiceGain;
            }
            if (out.filtered) x = filter.Run(x, I.filter);
            out.Add(i, x * a * out.level);
        }
    }
}

void RenderVoice(const SynthInstrument& I, double frequency, double velocity, double start, double gate,
                 int sr, Rng& rng, Bus& bus) {
    const double duration = NoteDuration(I, gate);
    const size_t first = static_cast<size_t>(std::llround(start * sr));
    const size_t count = static_cast<size_t>(std::ceil(duration * sr)) + 1;
    bus.Ensure(first + count);
    VoiceOut out{bus.dry.data() + first,
                 bus.send.data() + first,
                 count,
                 velocity * I.gain,
                 I.send,
                 gate,
                 rng.Uniform(),
                 I.filter != SynthInstrument::Filter::None,
                 sr};
    if (I.kind == SynthInstrument::Kind::Pluck)
        RenderPluck(I, frequency, out, rng);
    else
        RenderOscillators(I, frequency, out, rng);
}

void RenderNote(const SynthClip& clip, const SynthInstrument& I, const SynthNote& note, Rng& rng, Bus& bus) {
    if (I.kind == SynthInstrument::Kind::Layers) {
        // The layers draw from the same generator one after another, so reordering them changes
        // their noise and starting phases.
        for (int l : I.layers) {
            const SynthInstrument& layer = clip.instruments[l];
            SynthNote n = note;
            // A note without a pitch lets each layer sound at its own; otherwise all of them
            // follow the note.
            if (n.frequency <= 0) n.frequency = layer.pitch;
            RenderNote(clip, layer, n, rng, bus);
        }
        return;
    }
    double f = (note.frequency > 0 ? note.frequency : I.pitch) * I.ratio;
    if (I.kind != SynthInstrument::Kind::Noise && f <= 0) return;  // refused when parsed
    RenderVoice(I, f, note.velocity, note.start, note.length, clip.sampleRate, rng, bus);
}

// One past the last sample a note writes.
size_t NoteEnd(const SynthClip& clip, const SynthInstrument& I, const SynthNote& note) {
    if (I.kind == SynthInstrument::Kind::Layers) {
        size_t end = 0;
        for (int l : I.layers)
            end = std::max(end, NoteEnd(clip, clip.instruments[l], note));
        return end;
    }
    const int sr = clip.sampleRate;
    // The same rounding as in RenderVoice, so the buffers sized from this hold every sample it
    // writes.
    return static_cast<size_t>(std::llround(note.start * sr)) +
           static_cast<size_t>(std::ceil(NoteDuration(I, note.length) * sr)) + 1;
}

// Roughly how long a note takes to render, to share the work out.
double NoteCost(const SynthClip& clip, const SynthInstrument& I, double gate) {
    if (I.kind == SynthInstrument::Kind::Layers) {
        double sum = 0;
        for (int l : I.layers)
            sum += NoteCost(clip, clip.instruments[l], gate);
        return sum;
    }
    // A tone costs one unit plus one per oscillator, so 2 s with 3 voices comes to 8. The figures
    // decide which group a note joins, and with it the order in which floats are added.
    const double perSample = I.kind == SynthInstrument::Kind::Tone
                                 ? 1.0 + std::max(I.voices, I.detune > 0 ? 2 : 1)
                             : I.kind == SynthInstrument::Kind::Pluck ? (I.detune > 0 ? 2.0 : 1.0)
                                                                      : 1.5;
    return NoteDuration(I, gate) * perSample;
}

// Seconds the echo and reverb ring on after the last note.
double EffectTail(const SynthClip& c) {
    double tail = 0.01;
    // Repeats shrink by the feedback each time and reach -60 dB after 3 / -log10(feedback) of
    // them. At 0.5 that is about 10, plus the first, so roughly 11 echo times.
    if (c.echoWet > 0 && c.echoTime > 0)
        tail += c.echoFeedback > 0.001 ? c.echoTime * (1.0 + 3.0 / -std::log10(c.echoFeedback)) : c.echoTime;
    if (c.reverbWet > 0) {
        // Must stay the same formula as in ApplyEffects. The longest comb, 1617 samples at 44100,
        // sets the ring time: about 0.7 s at size 0.
        const double fb = 0.7 + 0.28 * c.reverbSize;
        tail += std::min(12.0, 1617.0 / 44100.0 * 3.0 / -std::log10(fb));
    }
    return tail;
}

// Works in place and within the length of the bus, so room for the ringing must have been added
// beforehand. The echo runs first, which lets the reverb pick up its repeats.
void ApplyEffects(const SynthClip& c, Bus& bus) {
    const int sr = c.sampleRate;
    const size_t n = bus.dry.size();
    // The send bus becomes the reverb's input: the echo's repeats are added to it in place.
    std::vector<float>& reverbIn = bus.send;
    if (c.echoWet > 0 && c.echoTime > 0) {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(std::llround(c.echoTime * sr)));
        std::vector<float> line(d, 0.f);
        Svf tone;
        tone.Set(c.echoTone, 0.707, sr);
        size_t idx = 0;
        for (size_t i = 0; i < n; ++i) {
            const double out = line[idx];
            // Reads the send before this sample's repeat is added to it below; the other order
            // would feed the echo back twice. The tone filter sits in the feedback path, so the
            // first repeat is unfiltered and each later one is duller.
            line[idx] = static_cast<float>(reverbIn[i] +
                                           c.echoFeedback * tone.Run(out, SynthInstrument::Filter::LowPass));
            if (++idx == d) idx = 0;
            const double wet = out * c.echoWet;
            bus.dry[i] += static_cast<float>(wet);
            reverbIn[i] += static_cast<float>(wet);
        }
    }
    if (c.reverbWet > 0) {
        // Freeverb's tunings, mono.
        static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
        // The tunings are sample counts for 44100 Hz and are stretched for other rates to keep the
        // same delays.
        const double scale = sr / 44100.0;
        const double feedback = 0.7 + 0.28 * c.reverbSize;
        const double damp = 0.4 * c.reverbDamp;
        struct Comb {
            std::vector<float> buf;
            size_t idx = 0;
            double store = 0;
        };
        std::array<Comb, 8> combs;
        for (size_t k = 0; k < combs.size(); ++k)
            combs[k].buf.assign(std::max(1, static_cast<int>(kCombs[k] * scale)), 0.f);
        std::array<Comb, 4> allpasses;
        for (size_t k = 0; k < allpasses.size(); ++k)
            allpasses[k].buf.assign(std::max(1, static_cast<int>(kAllpasses[k] * scale)), 0.f);
        // One filter at a time over the whole signal: the same sum, kinder to the cache.
        std::vector<float> sum(n, 0.f);
        // The combs run side by side, each fed with the same input, and their outputs are added.
        for (Comb& cb : combs) {
            const size_t len = cb.buf.size();
            for (size_t i = 0; i < n; ++i) {
                const double out = cb.buf[cb.idx];
                // A low-pass inside the loop, so high tones die away faster; damp 0 leaves them
                // alone.
                cb.store = out * (1.0 - damp) + cb.store * damp;
                cb.buf[cb.idx] = static_cast<float>(reverbIn[i] + cb.store * feedback);
                if (++cb.idx == len) cb.idx = 0;
                sum[i] += static_cast<float>(out);
            }
        }
        // The all-passes run in series: each one rewrites sum, which the next takes as input.
        for (Comb& ap : allpasses) {
            const size_t len = ap.buf.size();
            for (size_t i = 0; i < n; ++i) {
                const float bufOut = ap.buf[ap.idx];
                ap.buf[ap.idx] = sum[i] + bufOut * 0.5f;
                if (++ap.idx == len) ap.idx = 0;
                sum[i] = bufOut - sum[i];
            }
        }
        const float wet = static_cast<float>(c.reverbWet * 0.12);
        for (size_t i = 0; i < n; ++i)
            bus.dry[i] += sum[i] * wet;
    }
}

// Notes go to a fixed number of groups (so the result never depends on the machine), rendered side by
// side and summed in order.
constexpr size_t kGroups = 8;

struct GroupPlan {
    size_t count = 1;                               // groups in use
    size_t total = 0;                               // samples the longest note reaches
    std::array<std::vector<size_t>, kGroups> work;  // note indices per group
};

GroupPlan PlanGroups(const SynthClip& clip) {
    GroupPlan plan;
    // Every buffer is sized once, up front: growing them note by note costs more than the notes.
    for (const SynthNote& note : clip.notes)
        plan.total = std::max(plan.total, NoteEnd(clip, clip.instruments[note.instrument], note));
    // Each group holds two buffers of the whole clip: long clips (the themes) get fewer groups so a
    // render stays within about 48 MB. Both limits depend on the clip alone, never on the machine.
    const size_t busBytes = std::max<size_t>(1, plan.total * 2 * sizeof(float));
    const size_t byMemory = std::max<size_t>(1, (size_t{24} << 20) / busBytes);
    plan.count = std::min({kGroups, byMemory, std::max<size_t>(1, clip.notes.size() / 16)});
    // Longest notes first, each to the group with the least work so far: the drones spread out.
    std::vector<size_t> order(clip.notes.size());
    std::vector<double> cost(clip.notes.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        cost[i] = NoteCost(clip, clip.instruments[clip.notes[i].instrument], clip.notes[i].length);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
    std::array<double, kGroups> load{};
    for (size_t i : order) {
        const size_t g =
            static_cast<size_t>(std::min_element(load.begin(), load.begin() + plan.count) - load.begin());
        plan.work[g].push_back(i);
        load[g] += cost[i];
    }
    return plan;
}

// Every group's notes into its own bus (group 0's with room for the effects' tail), then summed into
// group 0's.
Bus& RenderGroups(const SynthClip& clip, const GroupPlan& plan, std::array<Bus, kGroups>& groups) {
    const size_t tail = static_cast<size_t>(EffectTail(clip) * clip.sampleRate);
    auto renderGroup = [&](size_t g) {
        groups[g].Ensure(g == 0 ? plan.total + tail : plan.total);
        for (size_t i : plan.work[g]) {
            const SynthNote& note = clip.notes[i];
            Rng rng((static_cast<uint64_t>(clip.seed ^ HashName(clip.name)) << 20) + i);
            RenderNote(clip, clip.instruments[note.instrument], note, rng, groups[g]);
        }
    };
    const size_t groupCount = plan.count;
    if (groupCount > 1) {
        std::vector<std::thread> threads;
        size_t g = 1;
        try {
            for (; g < groupCount; ++g)
                threads.emplace_back(renderGroup, g);
        } catch (const std::system_error&) {
            // No threads here (a browser page without workers): the rest are rendered on this one.
            for (; g < groupCount; ++g)
                renderGroup(g);
        }
        renderGroup(0);
        for (std::thread& th : threads)
            th.join();
    } else {
        renderGroup(0);
    }
    Bus& bus = groups[0];
    for (size_t g = 1; g < groupCount; ++g)
        for (size_t i = 0; i < groups[g].dry.size(); ++i) {
            bus.dry[i] += groups[g].dry[i];
            bus.send[i] += groups[g].send[i];
        }
    return bus;
}

// No DC and nothing below hearing: a 20 Hz high-pass (linear, so the loop fold stays exact).
void HighPass(std::vector<float>& mix, int sr) {
    Svf hp;
    hp.Set(20.0, 0.707, sr);
    for (float& v : mix)  // a runaway value never reaches the samples
        v = static_cast<float>(hp.Run(std::isfinite(v) ? v : 0.f, SynthInstrument::Filter::HighPass));
}

// What rings past the end sounds again over the start, as it does when the clip repeats.
void FoldLoop(std::vector<float>& mix, double loopSeconds, int sr) {
    const size_t n = std::max<size_t>(1, static_cast<size_t>(std::llround(loopSeconds * sr)));
    if (mix.size() < n) mix.resize(n, 0.f);
    for (size_t i = n; i < mix.size(); ++i)
        mix[i % n] += mix[i];
    mix.resize(n);
    double mean = 0;
    for (float v : mix)
        mean += v;
    mean /= static_cast<double>(n);
    for (float& v : mix)
        v -= static_cast<float>(mean);
}

double Peak(const std::vector<float>& mix) {
    double peak = 0;
    for (float v : mix)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

// A one-shot ends at its length, or once it has died away to -66 dB, with a short fade.
void TrimOneShot(std::vector<float>& mix, double lengthSeconds, int sr) {
    const double peak = Peak(mix);
    size_t end = mix.size();
    if (lengthSeconds > 0) {
        end = static_cast<size_t>(std::llround(lengthSeconds * sr));
    } else {
        const double floor = peak * 0.0005;
        while (end > 0 && std::fabs(mix[end - 1]) <= floor)
            --end;
    }
    mix.resize(end, 0.f);
    const size_t fade = std::min<size_t>(mix.size(), static_cast<size_t>(0.008 * sr));
    for (size_t i = 0; i < fade; ++i)
        mix[mix.size() - 1 - i] *= static_cast<float>(i) / fade;
}

// 16-bit samples with the loudest at the clip's peak level.
AudioClip Normalised(const SynthClip& clip, const std::vector<float>& mix) {
    const double peak = Peak(mix);
    const float scale =
        peak > 0 ? static_cast<float>(std::pow(10.0, clip.peakDb / 20.0) * 32767.0 / peak) : 0.f;
    AudioClip result;
    result.name = clip.name;
    result.sampleRate = clip.sampleRate;
    result.channels = 1;
    result.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        result.samples[i] =
            static_cast<int16_t>(std::clamp(std::nearbyint(mix[i] * scale), -32767.f, 32767.f));
    return result;
}

}  // namespace

AudioClip RenderSynth(const SynthClip& clip) {
    const int sr = clip.sampleRate;
    const GroupPlan plan = PlanGroups(clip);
    std::array<Bus, kGroups> groups;
    Bus& bus = RenderGroups(clip, plan, groups);
    ApplyEffects(clip, bus);
    std::vector<float>& mix = bus.dry;
    HighPass(mix, sr);
    if (clip.loop)
        FoldLoop(mix, clip.loopSeconds, sr);
    else
        TrimOneShot(mix, clip.lengthSeconds, sr);
    return Normalised(clip, mix);
}

}  // namespace engine
