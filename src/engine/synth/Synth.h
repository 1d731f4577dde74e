#pragma once
// A small offline synthesiser: sound files written as text (instruments, notes, echoes) are rendered
// into clips when the game loads, so the game ships no recorded audio.
//
// The format, one statement per line, a word starting with '#' starts a comment, numbers use '.' as the
// decimal mark:
//
//   instrument NAME pluck|tone|noise key=value...   a voice recipe, known to the clips after it
//   instrument NAME layers A B ...                  plays several instruments as one
//   clip NAME                                       starts a clip; everything up to its `end`
//     tempo BPM                                     beats per minute (default 60: beats are seconds)
//     loop BEATS                                    a looping clip exactly this long; notes start
//                                                   inside it, and what rings past the end wraps round
//     length BEATS                                  a one-shot of fixed length (else: until it dies away)
//     peak DB                                       loudest sample, in dBFS (default -3)
//     seed N                                        noise and humanising are the same on every render
//     humanize MS VEL                               random timing (+-MS) and velocity (+-VEL) per note
//     transpose SEMITONES                           for the notes that follow
//     reverb key=value...                           size, damp, wet
//     echo key=value...                             time (beats), feedback, tone (Hz), wet
//     note INST AT LEN PITCH [VEL]                  AT and LEN in beats; PITCH "D3", "F#4", "Bb2",
//                                                   "220hz" or "-" for the instrument's own pitch
//     seq INST AT STEP [len=F] [vel=V] : TOKENS     one token per STEP beats: a pitch, a chord "D3+A3",
//                                                   "x" (own pitch), "." rest, "-" holds the last note
//                                                   a step more (len=F scales only its last step);
//                                                   a trailing "!" accents, "?" softens
//     repeat COUNT EVERY ... end                    the notes inside, COUNT times, EVERY beats apart
//   end
//
// Instrument keys (all optional): gain, send (share sent to the echo and reverb), pitch, attack,
// decay, sustain, release (an envelope; decay and release are times to silence), filter
// (none|lp|bp|hp), cutoff, q, fenv and fdecay (the cutoff starts fenv times higher and falls back),
// cutoffend (glides the cutoff over the note), vibrato (cents) and rate (Hz), sweep (semitones the
// pitch starts off by) and sweeptime, detune (cents) and voices; tone: wave (sine|tri|saw|square);
// pluck: decay is the string's ring time, bright (0..1), detune adds a second string; noise: hiss
// (steady noise level), crackle (pops per second); all: lfo (Hz) with lfodepth (0..1, tremolo) and
// lfocut (semitones of cutoff swing); ratio multiplies the note's pitch (inharmonic partials of a layered
// bell).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

struct SynthInstrument {
    enum class Kind { Pluck, Tone, Noise, Layers };
    enum class Wave { Sine, Triangle, Saw, Square };
    enum class Filter { None, LowPass, BandPass, HighPass };

    std::string name;
    Kind kind = Kind::Tone;
    std::vector<int> layers;  // indices into the clip's instruments, for Kind::Layers

    double gain = 1.0;
    double send = 1.0;
    double pitch = 0.0;  // Hz; 0 when the instrument has none of its own
    double ratio = 1.0;  // times the note's pitch (partials of bells and coins)
    double attack = 0.002;
    double decay = 0.0;  // 0: no decay phase, the level holds at 1
    double sustain = 1.0;
    double release = 0.05;
    Wave wave = Wave::Sine;
    Filter filter = Filter::None;
    double cutoff = 20000.0;
    double cutoffEnd = 0.0;  // 0: no glide
    double q = 0.707;
    double fenv = 0.0;
    double fdecay = 0.1;
    double vibrato = 0.0;  // cents
    double rate = 5.0;
    double sweep = 0.0;  // semitones
    double sweepTime = 0.05;
    double detune = 0.0;  // cents
    int voices = 1;
    double bright = 0.5;
    double hiss = 1.0;
    double crackle = 0.0;
    double lfo = 0.0;
    double lfoDepth = 0.0;
    double lfoCut = 0.0;
};

struct SynthNote {
    int instrument = 0;   // index into SynthClip::instruments
    double start = 0.0;   // seconds
    double length = 0.0;  // seconds the key is held
    double frequency = 0.0;
    double velocity = 1.0;
};

struct SynthClip {
    std::string name;
    std::string source;  // "<file>:<line>" of its `clip` line
    int sampleRate = 44100;
    bool loop = false;
    double loopSeconds = 0.0;
    double lengthSeconds = 0.0;  // one-shots: 0 means until the sound has died away
    double peakDb = -3.0;
    uint32_t seed = 1;
    double reverbSize = 0.0, reverbDamp = 0.5, reverbWet = 0.0;
    double echoTime = 0.0, echoFeedback = 0.0, echoTone = 6000.0, echoWet = 0.0;
    std::vector<SynthInstrument> instruments;
    std::vector<SynthNote> notes;
};

// Parses one sound file. On a fault nothing is returned and *error holds "<sourceName>:<line>: <what>".
bool ParseSynth(std::string_view text, std::string_view sourceName, std::vector<SynthClip>& clips,
                std::string* error);

// 16-bit mono at the clip's sample rate, peak-normalised, without DC. A looping clip is exactly its loop
// length, and its end flows into its start. Deterministic for a given clip.
AudioClip RenderSynth(const SynthClip& clip);

// The frequency of a note name such as "A4" (440 Hz), "F#3", "Bb2" or a literal "220hz"; 0 when it is
// none of these.
double ParsePitch(std::string_view text);

}  // namespace engine
