/*
 * Turns a text score into 16-bit mono audio. ParseSynth reads it line by line, keeping the
 * instruments and one open clip whose notes stay in beats; the clip's closing "end" makes
 * FinishClip convert them to seconds and check them. RenderSynth then renders the notes in up to
 * eight groups on threads, sums their dry and send buses, adds echo and reverb, folds or trims the
 * result and scales it to the wanted peak. Random numbers come from the clip's seed and name, so a
 * clip draws the same ones each time. Bad input travels as a thrown Fault and leaves ParseSynth as
 * false with a message.
 */
#include "engine/Synth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Envelopes, pitches and filters are worked out once per block and eased across it.
constexpr int kBlock = 32;
// Far beyond any game sound; a bigger clip is a mistake in the file.
constexpr double kMaxSeconds = 600;
constexpr size_t kMaxNotes = 100000;

// ---------------------------------------------------------------------------------------------------
// Parsing

std::optional<double> Number(std::string_view s) {
    // from_chars accepts a minus but not a plus, so one leading plus is dropped here: "+3" reads
    // as 3, while "++3" is still refused.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be used up, so "12x" fails because reading stops at the x. The finite
    // test is needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The pieces are views into the line, so they last only as long as the text given to ParseSynth. A
// carriage return counts as a blank, which lets files with Windows line ends read the same.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        // The two are equal only when trailing blanks ran to the end of the line; without the test
        // an empty token would follow, and AddSeqToken looks at a token's last character unasked.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

struct Fault {
    std::string message;
    int line = 0;  // when not the line being read
};

// The numeric instrument keys, with the range each accepts.
struct NumericKey {
    const char* key;
    double SynthInstrument::*field;
    double min;
    double max;
};

// The array size must match the rows, since a missing row would leave a null key for
// SetInstrumentKey to compare with. Both ends of a range are allowed. The lower bounds of cutoff,
// q, fdecay and sweeptime stay above zero because rendering divides by them.
const std::array<NumericKey, 23>& NumericKeys() {
    using I = SynthInstrument;
    static const std::array<NumericKey, 23> keys = {{
        {"gain", &I::gain, 0, 10},
        {"send", &I::send, 0, 4},
        {"attack", &I::attack, 0, 60},
        {"decay", &I::decay, 0, 60},
        {"sustain", &I::sustain, 0, 1},
        {"release", &I::release, 0, 60},
        {"cutoff", &I::cutoff, 10, 24000},
        {"cutoffend", &I::cutoffEnd, 10, 24000},
        {"q", &I::q, 0.1, 40},
        {"fenv", &I::fenv, 0, 100},
        {"fdecay", &I::fdecay, 0.001, 60},
        {"vibrato", &I::vibrato, 0, 1200},
        {"rate", &I::rate, 0, 50},
        {"sweep", &I::sweep, -96, 96},
        {"sweeptime", &I::sweepTime, 0.001, 60},
        {"detune", &I::detune, 0, 1200},
        {"bright", &I::bright, 0, 1},
        {"hiss", &I::hiss, 0, 10},
        {"crackle", &I::crackle, 0, 20000},
        {"lfo", &I::lfo, 0, 50},
        {"lfodepth", &I::lfoDepth, 0, 1},
        {"lfocut", &I::lfoCut, 0, 48},
        {"ratio", &I::ratio, 0.01, 32},
    }};
    return keys;
}

std::string Format(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Word-valued keys and the whole-number voices are handled first, the rest through the table. A
// key given twice keeps its last value, and only wave is checked against the instrument's kind, so
// the kind must be set before the keys are read.
void SetInstrumentKey(SynthInstrument& inst, std::string_view key, std::string_view value) {
    const std::string k(key);
    if (k == "wave") {
        if (inst.kind != SynthInstrument::Kind::Tone) throw Fault{"only a tone has a wave"};
        if (value == "sine")
            inst.wave = SynthInstrument::Wave::Sine;
        else if (value == "tri")
            inst.wave = SynthInstrument::Wave::Triangle;
        else if (value == "saw")
            inst.wave = SynthInstrument::Wave::Saw;
        else if (value == "square")
            inst.wave = SynthInstrument::Wave::Square;
        else
            throw Fault{"unknown wave '" + std::string(value) + "' (sine, tri, saw, square)"};
        return;
    }
    if (k == "filter") {
        if (value == "none")
            inst.filter = SynthInstrument::Filter::None;
        else if (value == "lp")
            inst.filter = SynthInstrument::Filter::LowPass;
        else if (value == "bp")
            inst.filter = SynthInstrument::Filter::BandPass;
        else if (value == "hp")
            inst.filter = SynthInstrument::Filter::HighPass;
        else
            throw Fault{"unknown filter '" + std::string(value) + "' (none, lp, bp, hp)"};
        return;
    }
    if (k == "pitch") {
        double f = ParsePitch(value);
        if (f <= 0) throw Fault{"'" + std::string(value) + "' is not a pitch"};
        inst.pitch = f;
        return;
    }
    if (k == "voices") {
        auto v = Number(value);
        // The upper limit of 8 is also the size of the phase and ratio arrays in RenderVoice;
        // raising one means raising the other.
        if (!v || *v != std::floor(*v) || *v < 1 || *v > 8) throw Fault{"voices must be a whole number 1..8"};
        inst.voices = static_cast<int>(*v);
        return;
    }
    for (const NumericKey& nk : NumericKeys()) {
        if (k != nk.key) continue;
        auto v = Number(value);
        if (!v) throw Fault{"'" + std::string(value) + "' is not a number for " + k};
        if (*v < nk.min || *v > nk.max)
            throw Fault{k + " must be in " + Format(nk.min) + ".." + Format(nk.max) + ", got " + Format(*v)};
        inst.*nk.field = *v;
        return;
    }
    throw Fault{"unknown instrument key '" + k + "'"};
}

// Splits at the first equals sign and refuses an empty side, so "a=b=c" gives "a" and "b=c", while
// "a=" and "=b" are faults.
std::pair<std::string_view, std::string_view> SplitKeyValue(std::string_view token) {
    size_t eq = token.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == token.size())
        throw Fault{"expected key=value, got '" + std::string(token) + "'"};
    return {token.substr(0, eq), token.substr(eq + 1)};
}

double NeedNumber(std::string_view token, const char* what, double min, double max) {
    auto v = Number(token);
    if (!v) throw Fault{std::string(what) + ": '" + std::string(token) + "' is not a number"};
    if (*v < min || *v > max)
        throw Fault{std::string(what) + " must be in " + Format(min) + ".." + Format(max) + ", got " +
                    Format(*v)};
    return *v;
}

// A note while its clip is being read: times in beats, pitch before transposing.
struct RawNote {
    int instrument;
    double at;
    double length;
    // In hertz with the clip's transpose already applied by AddSeqToken, or 0 for a note without a
    // pitch, which then sounds at the instrument's own.
    double frequency;
    double velocity;
    int line;
};

// What has been read of the open clip. Times stay in beats until FinishClip turns them all into
// seconds at once; at the default tempo of 60 a beat is one second.
struct ClipState {
    SynthClip clip;
    int line = 0;
    int noteLine = 0;  // the line being read, for the notes it makes
    double tempo = 60;
    bool tempoSet = false;
    double loopBeats = 0;
    double lengthBeats = 0;
    double transpose = 0;
    double humanizeMs = 0, humanizeVel = 0;
    double echoBeats = 0;
    std::vector<RawNote> notes;
    // An open repeat. Its body is the run of notes from index first to the end of the list when
    // its "end" is read, and the vector works as a stack, so inner repeats close before outer
    // ones.
    struct Repeat {
        int count;
        double every;
        size_t first;
        int line;
    };
    std::vector<Repeat> repeats;
};

// FNV-1a in 32 bits, which gives a name the same number on every platform. The result goes into
// the random seeds, so another hash, or a renamed clip, changes the humanizing and the noise that
// are heard.
uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// A xorshift generator with a multiplied output. Its sequence is part of how a clip sounds: one
// more or one fewer draw anywhere shifts all the draws that follow from the same generator.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        // Shifts and exclusive-ors can never leave a state of zero, so zero is replaced. The four
        // discarded steps then mix the seed further before the first number is used.
        if (s == 0) s = 1;
        for (int i = 0; i < 4; ++i)
            Next();
    }
    uint64_t Next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    // The top 53 bits divided by 2 to the 53rd fill a double exactly, giving values from 0 up to
    // but not including 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
};

// Tells whether the instrument needs a pitch from the note. Noise never does, a tone or pluck does
// unless it has a pitch of its own, and a layered one does as soon as one of its layers does. The
// "x" token is refused on that answer.
bool Pitched(const std::vector<SynthInstrument>& instruments, const SynthInstrument& inst) {
    if (inst.kind == SynthInstrument::Kind::Layers) {
        for (int l : inst.layers)
            if (Pitched(instruments, instruments[l])) return true;
        return false;
    }
    return inst.kind != SynthInstrument::Kind::Noise && inst.pitch <= 0;
}

void FinishClip(ClipState& st, std::vector<SynthClip>& out) {
    SynthClip& c = st.clip;
    // Seconds per beat: at tempo 120 it is 0.5, so a loop of 16 beats lasts 8 seconds.
    const double spb = 60.0 / st.tempo;
    if (st.loopBeats > 0) {
        c.loop = true;
        c.loopSeconds = st.loopBeats * spb;
    }
    c.lengthSeconds = st.lengthBeats * spb;
    c.echoTime = st.echoBeats * spb;
    if (st.notes.empty()) throw Fault{"clip '" + c.name + "' has no notes"};
    // A typo in a time must not become hours of audio to render.
    double last = std::max(c.loopSeconds, c.lengthSeconds);
    for (const RawNote& n : st.notes)
        last = std::max(last, (n.at + n.length) * spb);
    // A start exactly on the loop's end is refused too, because the wrap below would move it to
    // the beginning: with a loop of 4 beats, beat 4 would sound at beat 0. The test uses the
    // written beats, before humanizing, and a note may still ring past the end.
    if (st.loopBeats > 0)
        for (const RawNote& n : st.notes)
            if (n.at >= st.loopBeats)
                throw Fault{"a note at beat " + Format(n.at) + " starts after the loop ends (beat " +
                                Format(st.loopBeats) + ")",
                            n.line};
    if (last > kMaxSeconds)
        throw Fault{"clip '" + c.name + "' lasts " + Format(std::round(last)) + " s, more than " +
                    Format(kMaxSeconds)};
    // One generator serves all the notes in turn, so adding a note early in a humanized clip
    // changes the shifts of those after it.
    Rng rng(c.seed ^ HashName(c.name));
    for (const RawNote& n : st.notes) {
        SynthNote note;
        note.instrument = n.instrument;
        note.start = n.at * spb;
        note.length = n.length * spb;
        note.frequency = n.frequency;
        note.velocity = n.velocity;
        // Bipolar runs from -1 to 1, so a humanize time of 10 moves a start by up to 10 ms either
        // way. A zero setting draws nothing.
        if (st.humanizeMs > 0) note.start += rng.Bipolar() * st.humanizeMs / 1000.0;
        if (st.humanizeVel > 0) note.velocity *= 1.0 + rng.Bipolar() * st.humanizeVel;
        note.velocity = std::clamp(note.velocity, 0.0, 2.0);
        if (c.loop) {
            // fmod keeps the sign of its input, hence the second step: in an 8 second loop a start
            // pushed to -0.005 becomes 7.995, just before the seam.
            note.start = std::fmod(note.start, c.loopSeconds);
            if (note.start < 0) note.start += c.loopSeconds;
        } else {
            note.start = std::max(0.0, note.start);
        }
        c.notes.push_back(note);
    }
    // The clip is moved out, so the ClipState is spent; ParseSynth resets it right after.
    out.push_back(std::move(c));
}

// Gives a position rather than a pointer, because notes and layers refer to instruments by index
// and the lists grow or are copied later. The first match wins, and ParseSynth refuses duplicate
// names.
int FindInstrument(const std::vector<SynthInstrument>& instruments, std::string_view name) {
    for (size_t i = 0; i < instruments.size(); ++i)
        if (instruments[i].name == name) return static_cast<int>(i);
    throw Fault{"unknown instrument '" + std::string(name) + "'"};
}

// A note token of a seq: pitch or chord with an optional accent mark.
void AddSeqToken(ClipState& st, int inst, std::string_view token, double at, double length, double vel) {
    // The mark stands at the very end and applies to the whole chord: "C4+E4!" at velocity 0.8
    // gives both notes 1.04. FinishClip limits the result to 2.
    if (token.back() == '!') {
        vel *= 1.3;
        token.remove_suffix(1);
    } else if (token.back() == '?') {
        vel *= 0.55;
        token.remove_suffix(1);
    }
    if (token.empty()) throw Fault{"an accent mark needs a note"};
    if (token == "x") {
        const SynthInstrument& i = st.clip.instruments[inst];
        if (Pitched(st.clip.instruments, i))
            throw Fault{"instrument '" + i.name + "' needs a pitch, not 'x'"};
        // Frequency 0 means the instrument's own pitch, or none for noise. Transpose does not
        // touch it.
        st.notes.push_back({inst, at, length, 0.0, vel, st.noteLine});
        return;
    }
    size_t begin = 0;
    while (begin <= token.size()) {
        size_t plus = token.find('+', begin);
        // Cuts out one pitch of a chord, so "C4+E4+G4" makes three notes with the same start and
        // length. An empty part, as in "C4+", is refused by ParsePitch.
        std::string_view part = token.substr(begin, plus == std::string_view::npos ? plus : plus - begin);
        double f = ParsePitch(part);
        if (f <= 0) throw Fault{"'" + std::string(part) + "' is not a pitch"};
        // Each 12 semitones double the frequency. The transpose in force at this moment is used,
        // so a later transpose line changes only the notes after it.
        st.notes.push_back({inst, at, length, f * std::pow(2.0, st.transpose / 12.0), vel, st.noteLine});
        if (plus == std::string_view::npos) break;
        begin = plus + 1;
    }
}

// Handles one statement inside a clip, with t[0] as the command; "end", "clip" and "instrument"
// are dealt with by ParseSynth before it gets here. Settings go to the clip or its state, and
// notes are appended in the order written, which repeats and random seeds depend on.
void ParseClipLine(ClipState& st, const std::vector<std::string_view>& t, int lineNo) {
    const std::string_view cmd = t[0];
    SynthClip& c = st.clip;
    auto needArgs = [&](size_t min, size_t max, const char* usage) {
        if (t.size() < min + 1 || t.size() > max + 1) throw Fault{"usage: " + std::string(usage)};
    };
    auto noNotesYet = [&](const char* what) {
        // Tempo is applied to the whole clip at the end, so a change halfway would also retime the
        // notes already written.
        if (!st.notes.empty()) throw Fault{std::string(what) + " must come before the first note"};
    };
    if (cmd == "tempo") {
        needArgs(1, 1, "tempo BPM");
        noNotesYet("tempo");
        st.tempo = NeedNumber(t[1], "tempo", 10, 400);
        st.tempoSet = true;
    } else if (cmd == "loop") {
        needArgs(1, 1, "loop BEATS");
        if (st.lengthBeats > 0) throw Fault{"a clip has either loop or length"};
        st.loopBeats = NeedNumber(t[1], "loop", 0.01, 100000);
    } else if (cmd == "length") {
        needArgs(1, 1, "length BEATS");
        if (st.loopBeats > 0) throw Fault{"a clip has either loop or length"};
        st.lengthBeats = NeedNumber(t[1], "length", 0.001, 100000);
    } else if (cmd == "peak") {
        needArgs(1, 1, "peak DB");
        c.peakDb = NeedNumber(t[1], "peak", -60, -0.1);
    } else if (cmd == "seed") {
        needArgs(1, 1, "seed N");
        // The limit is the largest 32-bit unsigned value, which keeps the cast in range. A
        // fraction is dropped.
        c.seed = static_cast<uint32_t>(NeedNumber(t[1], "seed", 0, 4294967295.0));
    } else if (cmd == "humanize") {
        needArgs(2, 2, "humanize MS VEL");
        st.humanizeMs = NeedNumber(t[1], "humanize time", 0, 200);
        st.humanizeVel = NeedNumber(t[2], "humanize velocity", 0, 1);
    } else if (cmd == "transpose") {
        needArgs(1, 1, "transpose SEMITONES");
        st.transpose = NeedNumber(t[1], "transpose", -48, 48);
    } else if (cmd == "reverb") {
        for (size_t i = 1; i < t.size(); ++i) {
            auto [k, v] = SplitKeyValue(t[i]);
            if (k == "size")
                c.reverbSize = NeedNumber(v, "reverb size", 0, 0.95);
            else if (k == "damp")
                c.reverbDamp = NeedNumber(v, "reverb damp", 0, 1);
            else if (k == "wet")
                c.reverbWet = NeedNumber(v, "reverb wet", 0, 4);
            else
                throw Fault{"unknown reverb key '" + std::string(k) + "' (size, damp, wet)"};
        }
    } else if (cmd == "echo") {
        for (size_t i = 1; i < t.size(); ++i) {
            auto [k, v] = SplitKeyValue(t[i]);
            if (k == "time")
                st.echoBeats = NeedNumber(v, "echo time", 0.001, 64);
            else if (k == "feedback")
                c.echoFeedback = NeedNumber(v, "echo feedback", 0, 0.95);
            else if (k == "tone")
                c.echoTone = NeedNumber(v, "echo tone", 50, 20000);
            else if (k == "wet")
                c.echoWet = NeedNumber(v, "echo wet", 0, 4);
            else
                throw Fault{"unknown echo key '" + std::string(k) + "' (time, feedback, tone, wet)"};
        }
        // The time is kept from one echo line to the next, so a later line may change only the
        // feedback, tone or wet level.
        if (st.echoBeats <= 0) throw Fault{"echo needs time=BEATS"};
    } else if (cmd == "note") {
        needArgs(4, 5, "note INST AT LEN PITCH [VEL]");
        const int inst = FindInstrument(c.instruments, t[1]);
        const double at = NeedNumber(t[2], "note time", 0, 100000);
        const double len = NeedNumber(t[3], "note length", 0.0001, 100000);
        const double vel = t.size() > 5 ? NeedNumber(t[5], "velocity", 0, 2) : 1.0;
        if (t[4] == "-")
            AddSeqToken(st, inst, "x", at, len, vel);
        else
            AddSeqToken(st, inst, t[4], at, len, vel);
    } else if (cmd == "seq") {
        if (t.size() < 5) throw Fault{"usage: seq INST AT STEP [len=F] [vel=V] : TOKENS"};
        const int inst = FindInstrument(c.instruments, t[1]);
        const double at = NeedNumber(t[2], "seq time", 0, 100000);
        const double step = NeedNumber(t[3], "seq step", 0.001, 1000);
        double lenFactor = 1, vel = 1;
        size_t i = 4;
        // Options run up to the lone ":", which must have blanks around it to be a token of its
        // own.
        for (; i < t.size() && t[i] != ":"; ++i) {
            auto [k, v] = SplitKeyValue(t[i]);
            if (k == "len")
                lenFactor = NeedNumber(v, "seq len", 0.01, 100);
            else if (k == "vel")
                vel = NeedNumber(v, "seq vel", 0, 2);
            else
                throw Fault{"unknown seq key '" + std::string(k) + "' (len, vel)"};
        }
        if (i == t.size()) throw Fault{"seq needs ':' before its notes"};
        if (i + 1 == t.size()) throw Fault{"seq has no notes after ':'"};
        std::vector<size_t> lastNotes;  // the notes a "-" lengthens
        double pos = at;
        // Every token takes one step, rests and holds included. With start 0, step 1 and len=0.5,
        // "C4 - . E4" puts C4 at beat 0 for 1.5 beats, leaves beat 2 silent and starts E4 at beat
        // 3 for half a beat.
        for (++i; i < t.size(); ++i, pos += step) {
            std::string_view tok = t[i];
            if (tok == ".") {
                lastNotes.clear();
            } else if (tok == "-") {
                if (lastNotes.empty()) throw Fault{"'-' holds a note, but there is none before it"};
                // Held through one more whole step; len= shortens only the last one.
                for (size_t n : lastNotes)
                    st.notes[n].length += step;
            } else {
                size_t before = st.notes.size();
                AddSeqToken(st, inst, tok, pos, step * lenFactor, vel);
                lastNotes.clear();
                // Indices are kept rather than pointers because the list may move as it grows. A
                // chord leaves several, so a following "-" holds all of its notes.
                for (size_t n = before; n < st.notes.size(); ++n)
                    lastNotes.push_back(n);
            }
        }
    } else if (cmd == "repeat") {
        needArgs(2, 2, "repeat COUNT EVERY");
        double count = NeedNumber(t[1], "repeat count", 1, 10000);
        if (count != std::floor(count)) throw Fault{"repeat count must be a whole number"};
        // Notes already written stay outside the body: it starts at the current end of the list.
        st.repeats.push_back({static_cast<int>(count), NeedNumber(t[2], "repeat spacing", 0, 100000),
                              st.notes.size(), lineNo});
    } else {
        throw Fault{"unknown statement '" + std::string(cmd) + "' in a clip"};
    }
}

// ---------------------------------------------------------------------------------------------------
// Rendering

// Falls from 1 to exactly 0 at x = 1, like an exponential decay to -60 dB.
double Fall(double x) {
    // exp(-6.907755) is 0.001, so taking that off and dividing by 0.999 makes the curve land on 0
    // instead of stopping just above it. Halfway, at x = 0.5, it is down to about 0.031.
    if (x >= 1) return 0;
    if (x <= 0) return 1;
    return (std::exp(-6.907755 * x) - 0.001) / 0.999;
}

// The level while the note is held: a cosine rise from 0 to 1 over the attack, then a fall towards
// sustain. With no attack the first test fails at once, so nothing is divided by zero, and with no
// decay the level stays at 1.
double HeldLevel(const SynthInstrument& I, double t) {
    if (t < I.attack) return 0.5 - 0.5 * std::cos(kPi * t / I.attack);
    if (I.decay <= 0) return 1.0;
    return I.sustain + (1.0 - I.sustain) * Fall((t - I.attack) / I.decay);
}

double Envelope(const SynthInstrument& I, double t, double gate) {
    if (t < gate) return HeldLevel(I, t);
    if (I.release <= 0) return 0;
    // The release starts from the level reached at the gate, so letting go during the attack makes
    // no jump: with attack 0.1 and gate 0.05 it falls from 0.5.
    return HeldLevel(I, gate) * Fall((t - gate) / I.release);
}

// Seconds a note sounds for, from its start.
double NoteDuration(const SynthInstrument& I, double gate) {
    if (I.kind == SynthInstrument::Kind::Pluck) return std::min(gate + I.release, std::max(I.decay, 0.05));
    double end = gate + I.release;
    // A note that decays to nothing need not be rendered until its gate closes: attack 0.01, decay
    // 0.2, gate 1 and release 0.1 give 0.21 seconds instead of 1.1.
    if (I.decay > 0 && I.sustain <= 0) end = std::min(end, I.attack + I.decay);
    return std::max(end, 1e-3);
}

// Zavalishin's state-variable filter: stable under fast cutoff changes.
struct Svf {
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414;
    // Works out the coefficients and leaves ic1 and ic2, the filter's memory, untouched, so it can
    // be called for each block while sound runs through. The cutoff is held below half the sample
    // rate, where the tangent would shoot up to infinity.
    void Set(double cutoff, double q, int sr) {
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sr);
        const double g = std::tan(kPi * cutoff / sr);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // One sample through the filter. Here v1 is the band-pass and v2 the low-pass signal, and the
    // high-pass is what remains of the input. The memory moves on once per call, so each signal
    // needs a filter of its own and exactly one call per sample.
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

// One period in 4096 steps plus a closing entry, so FastSin can read the neighbour of the last
// step without wrapping. It is built on first use; C++ makes that safe when several render threads
// arrive together.
const std::array<float, 4097>& SineTable() {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (int i = 0; i <= 4096; ++i)
            t[i] = static_cast<float>(std::sin(2 * kPi * i / 4096.0));
        return t;
    }();
    return table;
}

// Reads between two table entries in a straight line: phase 0.125 lands on entry 512, the sine of
// 45 degrees. A phase of 1 or more would read past the table, so callers wrap it first.
inline double FastSin(double phase) {  // phase in [0, 1)
    const auto& t = SineTable();
    const double x = phase * 4096.0;
    const int i = static_cast<int>(x);
    const double f = x - i;
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Rounds off the jump of a saw or square wave within one sample on either side, which softens the
// aliasing a hard step causes. t is the phase and dt the phase step per sample. The correction
// goes from near 1 just before the wrap to -1 at it, so a saw passes through 0 there instead of
// leaping from 1 to -1.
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

// Two signals of equal length: dry goes straight to the mix, send feeds the echo and reverb.
// Ensure only grows them, filling with silence, and growing may move the data, so pointers into
// them must be taken afterwards.
struct Bus {
    std::vector<float> dry, send;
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

// Works out the controls at t seconds into a note. Without the envelope, as plucked strings ask
// for, decay and sustain are left out. RenderVoice calls this at both ends of each block and eases
// loudness between them, so nothing here runs per sample.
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
    // The tremolo only takes loudness away: at depth 0.5 the level swings between 0.5 and 1.
    if (I.lfoDepth > 0) c.amp *= 1.0 - I.lfoDepth * (0.5 + 0.5 * lfo);
    double cut = I.cutoff;
    // Glides by equal ratios over the gate and then stays: from 1000 to 4000 Hz it passes 2000 at
    // the halfway point.
    if (I.cutoffEnd > 0 && gate > 0) cut *= std::pow(I.cutoffEnd / I.cutoff, std::min(t / gate, 1.0));
    // With fenv 3 the filter opens at four times its cutoff and falls back to it over fdecay
    // seconds.
    if (I.fenv > 0) cut *= 1.0 + I.fenv * Fall(t / I.fdecay);
    if (I.lfoCut > 0) cut *= std::pow(2.0, I.lfoCut * lfo / 12.0);
    c.cutoff = cut;
    double semis = 0;
    if (I.sweep != 0 && t < I.sweepTime) {
        // The sweep starts that many semitones off and settles on the note with a square curve: a
        // sweep of 12 begins an octave up, is 3 semitones up at half the time and then ends.
        const double x = 1.0 - t / I.sweepTime;
        semis += I.sweep * x * x;
    }
    // Vibrato is in cents, hence the division by 100, and grows in over the first 0.35 seconds so
    // a note starts in tune.
    if (I.vibrato > 0) semis += I.vibrato / 100.0 * std::min(t / 0.35, 1.0) * std::sin(2 * kPi * I.rate * t);
    c.pitch = std::pow(2.0, semis / 12.0);
    return c;
}

// Adds one note of one plain instrument to the bus; layers are taken apart by RenderNote
// beforehand. What is already in the bus stays, so notes may overlap freely.
void RenderVoice(const SynthInstrument& I, double frequency, double velocity, double start, double gate,
                 int sr, Rng& rng, Bus& bus) {
    const double duration = NoteDuration(I, gate);
    const size_t first = static_cast<size_t>(std::llround(start * sr));
    // NoteEnd uses this same rounding to size the buffers beforehand; the two must change
    // together, or Ensure has to grow them here.
    const size_t count = static_cast<size_t>(std::ceil(duration * sr)) + 1;
    bus.Ensure(first + count);
    float* dry = bus.dry.data() + first;
    float* send = bus.send.data() + first;
    const double level = velocity * I.gain;
    const double sendLevel = I.send;
    // Drawn even when the instrument has no LFO, so turning one on does not change the random
    // numbers that follow. A phase of its own keeps overlapping notes from pulsing in step.
    const double lfoPhase = rng.Uniform();
    const bool filtered = I.filter != SynthInstrument::Filter::None;
    Svf filter;

    if (I.kind == SynthInstrument::Kind::Pluck) {
        // Karplus-Strong: a noise burst circulating in a tuned, lossy delay line.
        const int strings = I.detune > 0 ? 2 : 1;
        // A second string is tuned detune cents higher, and the slow beating between the two
        // thickens the sound. The strings share the level evenly.
        for (int s = 0; s < strings; ++s) {
            const double f = frequency * (s == 0 ? 1.0 : std::pow(2.0, I.detune / 1200.0));
            // From 0.5 at bright 0, a plain average of two samples that dulls the string quickly,
            // to 0.05 at bright 1.
            const double lpMix = 0.5 - 0.45 * I.bright;  // weight of the previous sample in the loop filter
            // One trip round the loop must last one period, and the loop filter itself delays by
            // about lpMix samples. At 44100 Hz, 440 Hz and bright 0.5 that is 100.23 - 0.275 =
            // 99.95 samples: 99 in the line and 0.95 for the all-pass below.
            double delay = sr / f - lpMix;
            int n = static_cast<int>(std::floor(delay));
            double frac = delay - n;
            // Borrowing a sample from the line keeps the fraction between 0.2 and 1.2. Near 0 the
            // all-pass coefficient would come close to 1 and the filter would ring by itself.
            if (frac < 0.2) {
                --n;
                frac += 1.0;
            }
            if (n < 2) {
                // Above what a string this short can be tuned to: the highest it can sound, still stable.
                n = 2;
                frac = 0.2;
            }
            const double apc = (1.0 - frac) / (1.0 + frac);
            // The sound goes round f times a second and must drop to a thousandth, -60 dB, within
            // the decay time. For 440 Hz and 2 seconds that is 880 trips, each keeping about
            // 0.992.
            const double loss = std::pow(0.001, 1.0 / (f * std::max(I.decay, 0.05)));
            std::vector<float> line(n);
            double lp = 0, mean = 0, peak = 1e-9;
            const double excite = 0.15 + 0.85 * I.bright;
            for (int i = 0; i < n; ++i) {
                // The burst is smoothed before it enters the string, more so at low brightness,
                // like a softer pick.
                lp += excite * (rng.Bipolar() - lp);
                line[i] = static_cast<float>(lp);
                mean += lp;
            }
            // The loop filter passes a constant offset unchanged, so one left in the burst would
            // linger as long as the note.
            mean /= n;
            for (float& v : line) {
                v -= static_cast<float>(mean);
                peak = std::max(peak, static_cast<double>(std::fabs(v)));
            }
            // Brings the burst's peak to 1, so a note's loudness does not hang on the numbers
            // drawn. The tiny starting peak keeps a silent burst from dividing by zero.
            for (float& v : line)
                v = static_cast<float>(v / peak);
            double prev = 0, apX = 0, apY = 0;
            int idx = 0;
            const double gainPerString = level / strings;
            for (size_t b = 0; b < count; b += kBlock) {
                const size_t e = std::min(count, b + kBlock);
                const double t0 = static_cast<double>(b) / sr, t1 = static_cast<double>(e) / sr;
                const Controls c0 = ControlsAt(I, t0, gate, lfoPhase, false);
                const Controls c1 = ControlsAt(I, t1, gate, lfoPhase, false);
                if (filtered) filter.Set(c0.cutoff, I.q, sr);
                for (size_t i = b; i < e; ++i) {
                    // Each pass reads the oldest sample, smooths it, delays it by the fraction
                    // through the all-pass, weakens it and writes it back to the same slot, to be
                    // heard again n samples later. The output is the value read, so shaping and
                    // filtering below never enter the loop.
                    const double x = line[idx];
                    const double lpOut = (1.0 - lpMix) * x + lpMix * prev;
                    prev = x;
                    const double ap = apc * lpOut + apX - apc * apY;
                    apX = lpOut;
                    apY = ap;
                    line[idx] = static_cast<float>(ap * loss);
                    if (++idx == n) idx = 0;
                    const double a = c0.amp + (c1.amp - c0.amp) * (static_cast<double>(i - b) / kBlock);
                    double y = x * a * gainPerString;
                    if (filtered) y = filter.Run(y, I.filter);
                    dry[i] += static_cast<float>(y);
                    send[i] += static_cast<float>(y * sendLevel);
                }
            }
            // Cleared so the ringing of the first string's filter does not run into the start of
            // the second.
            filter = Svf{};
        }
        return;
    }

    // Detune needs two voices to be heard, so a tone with detune set gets at least two. Noise has
    // a single source.
    const int voices = I.kind == SynthInstrument::Kind::Tone ? std::max(I.voices, I.detune > 0 ? 2 : 1) : 1;
    std::array<double, 8> phase{}, ratio{};
    for (int v = 0; v < voices; ++v) {
        phase[v] = rng.Uniform();
        // Spreads the voices evenly around the note: three voices with a detune of 20 sit at -10,
        // 0 and +10 cents, two at -10 and +10.
        const double spread = voices > 1 ? (static_cast<double>(v) / (voices - 1) - 0.5) * I.detune : 0.0;
        ratio[v] = std::pow(2.0, spread / 1200.0);
    }
    // Voices with random phases add up in power rather than in height, so four of them are each
    // halved to stay about as loud as one.
    const double voiceGain = 1.0 / std::sqrt(static_cast<double>(voices));
    double crack = 0;
    // Crackle counts clicks per second on average: at 44100 Hz a setting of 441 gives each sample
    // a chance of 0.01.
    const double crackChance = I.crackle / sr;
    for (size_t b = 0; b < count; b += kBlock) {
        const size_t e = std::min(count, b + kBlock);
        const double t0 = static_cast<double>(b) / sr, t1 = static_cast<double>(e) / sr;
        const Controls c0 = ControlsAt(I, t0, gate, lfoPhase, true);
        const Controls c1 = ControlsAt(I, t1, gate, lfoPhase, true);
        if (filtered) filter.Set(c0.cutoff, I.q, sr);
        const double inc0 = frequency * c0.pitch / sr, inc1 = frequency * c1.pitch / sr;
        for (size_t i = b; i < e; ++i) {
            const double u = static_cast<double>(i - b) / kBlock;
            const double a = c0.amp + (c1.amp - c0.amp) * u;
            double x = 0;
            if (I.kind == SynthInstrument::Kind::Noise) {
                x = rng.Bipolar() * I.hiss;
                if (crackChance > 0) {
                    if (rng.Uniform() < crackChance) {
                        const double size = rng.Uniform();
                        // Click heights run from 0.5 to 3, and squaring the random size makes
                        // small ones the more common. A new click adds to what is left of the
                        // last, which shrinks to about 4 percent within ten samples.
                        crack += (rng.Uniform() < 0.5 ? -1 : 1) * (0.5 + 2.5 * size * size);
                    }
                    x += crack;
                    crack *= 0.72;
                }
            } else {
                const double inc = inc0 + (inc1 - inc0) * u;
                for (int v = 0; v < voices; ++v) {
                    // The cap keeps the phase step under half a period. That keeps PolyBlep's two
                    // windows apart and lets the single subtraction below bring the phase back
                    // under 1.
                    const double dt = std::min(inc * ratio[v], 0.49);
                    double& p = phase[v];
                    switch (I.wave) {
                        case SynthInstrument::Wave::Sine:
                            x += FastSin(p);
                            break;
                        case SynthInstrument::Wave::Triangle:
                            // Runs from 1 at phase 0 down to -1 at 0.5 and back. It has corners
                            // but no jump, so it needs no PolyBlep.
                            x += 4.0 * std::fabs(p - 0.5) - 1.0;
                            break;
                        case SynthInstrument::Wave::Saw:
                            x += 2.0 * p - 1.0 - PolyBlep(p, dt);
                            break;
                        case SynthInstrument::Wave::Square: {
                            // A square wave also jumps at phase 0.5, so a copy of the phase
                            // shifted by half a period places the second correction there, with
                            // the opposite sign.
                            double q = p + 0.5;
                            if (q >= 1.0) q -= 1.0;
                            x += (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(q, dt);
                            break;
                        }
                    }
                    p += dt;
                    if (p >= 1.0) p -= 1.0;
                }
                x *= voiceGain;
            }
            // The filter runs before the envelope is applied, so its own ringing fades with the
            // note.
            if (filtered) x = filter.Run(x, I.filter);
            const double y = x * a * level;
            dry[i] += static_cast<float>(y);
            send[i] += static_cast<float>(y * sendLevel);
        }
    }
}

// Plays a note on an instrument, going one level down for a layered one. All layers use the same
// generator in the order listed, so reordering them changes their random numbers.
void RenderNote(const SynthClip& clip, const SynthInstrument& I, const SynthNote& note, Rng& rng, Bus& bus) {
    if (I.kind == SynthInstrument::Kind::Layers) {
        for (int l : I.layers) {
            const SynthInstrument& layer = clip.instruments[l];
            SynthNote n = note;
            // A note without a pitch lets each layer sound at its own; a note with one gives it to
            // all the layers, and each then applies its own ratio.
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
    // Repeats RenderVoice's start and count sample for sample, so buffers sized from it hold every
    // write.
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
    // Rough weights per second of sound, such as 5 for a four-voice tone against 1.5 for noise.
    // They only decide which group a note goes to, not what the note sounds like.
    const double perSample = I.kind == SynthInstrument::Kind::Tone
                                 ? 1.0 + std::max(I.voices, I.detune > 0 ? 2 : 1)
                             : I.kind == SynthInstrument::Kind::Pluck ? (I.detune > 0 ? 2.0 : 1.0)
                                                                      : 1.5;
    return NoteDuration(I, gate) * perSample;
}

// Seconds the echo and reverb ring on after the last note.
double EffectTail(const SynthClip& c) {
    double tail = 0.01;
    if (c.echoWet > 0 && c.echoTime > 0)
        tail += c.echoFeedback > 0.001 ? c.echoTime * (1.0 + 3.0 / -std::log10(c.echoFeedback)) : c.echoTime;
    if (c.reverbWet > 0) {
        // The same feedback formula as in ApplyEffects and the longest comb's delay; change them
        // together. At size 0 the tail comes to about 0.7 seconds.
        const double fb = 0.7 + 0.28 * c.reverbSize;
        tail += std::min(12.0, 1617.0 / 44100.0 * 3.0 / -std::log10(fb));
    }
    return tail;
}

// Works on the summed bus in place, so it must run once, after all the groups are added. It cannot
// lengthen the signal: room for the tail has to be there already.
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
            // The slot read just above holds what went in d samples ago. The tone filter sits only
            // in the feedback path, so the first repeat is unfiltered and each later one is duller
            // than the last.
            line[idx] = static_cast<float>(reverbIn[i] +
                                           c.echoFeedback * tone.Run(out, SynthInstrument::Filter::LowPass));
            if (++idx == d) idx = 0;
            const double wet = out * c.echoWet;
            bus.dry[i] += static_cast<float>(wet);
            // Added after the line has taken its input for this sample; earlier, the echo would
            // feed itself a second time through the wet level.
            reverbIn[i] += static_cast<float>(wet);
        }
    }
    if (c.reverbWet > 0) {
        // Freeverb's tunings, mono.
        static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
        // The tunings are in samples at 44100 Hz, so the delays are scaled to last equally long at
        // other rates: at 22050 Hz the 1116 becomes 558.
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
        // The combs run side by side on the same input and their outputs are added. The damping
        // filter inside each loop makes high notes die away sooner than low ones.
        for (Comb& cb : combs) {
            const size_t len = cb.buf.size();
            for (size_t i = 0; i < n; ++i) {
                const double out = cb.buf[cb.idx];
                cb.store = out * (1.0 - damp) + cb.store * damp;
                cb.buf[cb.idx] = static_cast<float>(reverbIn[i] + cb.store * feedback);
                if (++cb.idx == len) cb.idx = 0;
                sum[i] += static_cast<float>(out);
            }
        }
        // These run one after another, each on the output of the last, and blur the combs'
        // separate echoes. The buffer must be written before sum[i] is replaced, because both
        // lines need the old value.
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

}  // namespace

// Reads a pitch as hertz, such as "440hz", or as a note name with octave, and gives 0 for anything
// else; callers treat 0 as the error.
double ParsePitch(std::string_view text) {
    if (text.size() > 2 && text.substr(text.size() - 2) == "hz") {
        auto v = Number(text.substr(0, text.size() - 2));
        return v && *v > 0 && *v < 24000 ? *v : 0.0;
    }
    if (text.size() < 2) return 0.0;
    static constexpr std::array<int, 7> kSteps = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return 0.0;
    int semitone = kSteps[letter - 'A'];
    size_t i = 1;
    // A "b" here is a flat, so "Bb3" is B lowered by one, while the leading capital is the note
    // itself.
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    std::string_view octaveText = text.substr(i);
    int octave = 0;
    auto [ptr, ec] = std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
    if (octaveText.empty() || ec != std::errc() || ptr != octaveText.data() + octaveText.size()) return 0.0;
    if (octave < -1 || octave > 9) return 0.0;
    // A4 gives 5 * 12 + 9 = 69, the 440 Hz reference, and Bb3 gives 58, about 233 Hz. A flat may
    // step below its octave: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads a whole text and appends its clips only when all of it is good; on a fault it fills in the
// error, if one is wanted, and leaves clips as it was.
bool ParseSynth(std::string_view text, std::string_view sourceName, std::vector<SynthClip>& clips,
                std::string* error) {
    std::vector<SynthInstrument> instruments;
    std::vector<SynthClip> parsed;
    std::optional<ClipState> clip;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& message) {
        if (error) *error = std::string(sourceName) + ":" + std::to_string(line) + ": " + message;
        return false;
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Going one past the end stops the loop after a last line that has no line break.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // '#' opens a comment only at the start of a word, so sharps ("F#4") stay notes.
        for (size_t h = 0; h < line.size(); ++h)
            if (line[h] == '#' && (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t')) {
                line = line.substr(0, h);
                break;
            }
        const std::vector<std::string_view> t = Tokens(line);
        if (t.empty()) continue;
        try {
            if (t[0] == "instrument") {
                if (t.size() < 3) throw Fault{"usage: instrument NAME pluck|tone|noise|layers ..."};
                const std::string name(t[1]);
                for (const SynthInstrument& i : instruments)
                    if (i.name == name) throw Fault{"instrument '" + name + "' is defined twice"};
                SynthInstrument inst;
                inst.name = name;
                if (t[2] == "layers") {
                    inst.kind = SynthInstrument::Kind::Layers;
                    if (t.size() < 4) throw Fault{"layers needs at least one instrument"};
                    for (size_t i = 3; i < t.size(); ++i) {
                        // Only instruments defined further up can be found, so a layer's index
                        // always points backwards and cannot form a circle.
                        const int l = FindInstrument(instruments, t[i]);
                        if (instruments[l].kind == SynthInstrument::Kind::Layers)
                            throw Fault{"layers cannot hold another layered instrument '" +
                                        std::string(t[i]) + "'"};
                        inst.layers.push_back(l);
                    }
                } else {
                    if (t[2] == "pluck") {
                        inst.kind = SynthInstrument::Kind::Pluck;
                        // Defaults for a pluck, set before the keys are read so that the file can
                        // override them.
                        inst.decay = 2.0;
                        inst.release = 0.15;
                    } else if (t[2] == "tone") {
                        inst.kind = SynthInstrument::Kind::Tone;
                    } else if (t[2] == "noise") {
                        inst.kind = SynthInstrument::Kind::Noise;
                    } else {
                        throw Fault{"unknown instrument kind '" + std::string(t[2]) +
                                    "' (pluck, tone, noise, layers)"};
                    }
                    for (size_t i = 3; i < t.size(); ++i) {
                        auto [k, v] = SplitKeyValue(t[i]);
                        SetInstrumentKey(inst, k, v);
                    }
                }
                instruments.push_back(inst);
                // An instrument defined inside a clip joins both lists. The clip's list began as a
                // copy of the main one, so the positions in the two stay equal and the layer
                // indices hold in either.
                if (clip) clip->clip.instruments.push_back(inst);
            } else if (t[0] == "clip") {
                if (clip)
                    throw Fault{"clip '" + std::string(t.size() > 1 ? t[1] : "") + "' starts before '" +
                                clip->clip.name + "' has ended"};
                if (t.size() != 2) throw Fault{"usage: clip NAME"};
                for (const SynthClip& c : parsed)
                    if (c.name == t[1]) throw Fault{"clip '" + std::string(t[1]) + "' is defined twice"};
                clip.emplace();
                clip->clip.name = std::string(t[1]);
                clip->clip.source = std::string(sourceName) + ":" + std::to_string(lineNo);
                // The clip gets its own copy, so it can be rendered without the parser's list.
                clip->clip.instruments = instruments;
                clip->line = lineNo;
            } else if (t[0] == "end") {
                if (!clip) throw Fault{"'end' without a clip or repeat"};
                if (t.size() != 1) throw Fault{"'end' takes nothing after it"};
                // An "end" belongs to the innermost open repeat; only with none open does it close
                // the clip.
                if (!clip->repeats.empty()) {
                    ClipState::Repeat r = clip->repeats.back();
                    clip->repeats.pop_back();
                    const size_t last = clip->notes.size();
                    // Checked before copying, because nested repeats multiply: 5 notes before the
                    // body and 10 in it, repeated 4 times, count as 45.
                    if ((last - r.first) * static_cast<size_t>(r.count) + r.first > kMaxNotes)
                        throw Fault{"more than " + std::to_string(kMaxNotes) + " notes in clip '" +
                                    clip->clip.name + "'"};
                    // The body as written is the first round, so copying starts at 1: a count of 4
                    // every 8 beats adds copies at +8, +16 and +24. The fixed bound last keeps new
                    // copies from being copied again, and each note is copied out first because
                    // adding may move the list.
                    for (int k = 1; k < r.count; ++k)
                        for (size_t n = r.first; n < last; ++n) {
                            RawNote copy = clip->notes[n];
                            copy.at += k * r.every;
                            clip->notes.push_back(copy);
                        }
                } else {
                    try {
                        FinishClip(*clip, parsed);
                    } catch (const Fault& f) {
                        // Caught here rather than below, so the message points at the offending
                        // note or the clip's first line instead of at the "end".
                        return fail(f.line ? f.line : clip->line, f.message);
                    }
                    clip.reset();
                }
            } else if (clip) {
                clip->noteLine = lineNo;
                ParseClipLine(*clip, t, lineNo);
            } else {
                throw Fault{"'" + std::string(t[0]) + "' outside a clip"};
            }
        } catch (const Fault& f) {
            return fail(lineNo, f.message);
        }
    }
    if (clip) {
        if (!clip->repeats.empty()) return fail(clip->repeats.back().line, "repeat without 'end'");
        return fail(clip->line, "clip '" + clip->clip.name + "' has no 'end'");
    }
    if (parsed.empty()) return fail(lineNo, "no clips in the file");
    for (SynthClip& c : parsed)
        clips.push_back(std::move(c));
    return true;
}

// Renders a clip to samples. The steps depend on their order: sum the groups, add effects, filter,
// fold or trim, and only then measure the peak, because each step before it can change the peak.
AudioClip RenderSynth(const SynthClip& clip) {
    const int sr = clip.sampleRate;
    // Notes go to a fixed number of groups (so the result never depends on the machine), rendered side
    // by side and summed in order.
    constexpr size_t kGroups = 8;
    std::array<Bus, kGroups> groups;
    // One group for each 16 notes: up to 31 notes render without extra threads, 32 use two groups,
    // and 128 or more use all eight.
    const size_t groupCount = std::min(kGroups, std::max<size_t>(1, clip.notes.size() / 16));
    // Longest notes first, each to the group with the least work so far: the drones spread out.
    std::vector<size_t> order(clip.notes.size());
    std::vector<double> cost(clip.notes.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        cost[i] = NoteCost(clip, clip.instruments[clip.notes[i].instrument], clip.notes[i].length);
    }
    // The stable sort keeps notes of equal cost in score order, so the same clip is always shared
    // out the same way.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
    std::array<std::vector<size_t>, kGroups> work;
    std::array<double, kGroups> load{};
    for (size_t i : order) {
        const size_t g =
            static_cast<size_t>(std::min_element(load.begin(), load.begin() + groupCount) - load.begin());
        work[g].push_back(i);
        load[g] += cost[i];
    }
    // Every buffer is sized once, up front: growing them note by note costs more than the notes.
    size_t total = 0;
    for (const SynthNote& note : clip.notes)
        total = std::max(total, NoteEnd(clip, clip.instruments[note.instrument], note));
    const size_t tail = static_cast<size_t>(EffectTail(clip) * sr);
    auto renderGroup = [&](size_t g) {
        // The effects run in group 0's bus, so it alone gets room for the tail; it is also the
        // longest, which the summing below relies on.
        groups[g].Ensure(g == 0 ? total + tail : total);
        for (size_t i : work[g]) {
            const SynthNote& note = clip.notes[i];
            // Seeded by the note's index and not by its group, so a note draws the same numbers
            // wherever it is rendered. The shift leaves about a million indices before one clip
            // seed runs into the next.
            Rng rng((static_cast<uint64_t>(clip.seed ^ HashName(clip.name)) << 20) + i);
            RenderNote(clip, clip.instruments[note.instrument], note, rng, groups[g]);
        }
    };
    if (groupCount > 1) {
        std::vector<std::thread> threads;
        // Each thread writes only its own bus and reads the clip and work lists, which no longer
        // change, so no locks are needed. This thread takes group 0 and then waits for the rest.
        for (size_t g = 1; g < groupCount; ++g)
            threads.emplace_back(renderGroup, g);
        renderGroup(0);
        for (std::thread& th : threads)
            th.join();
    } else {
        renderGroup(0);
    }
    Bus& bus = groups[0];
    // Added in group order and not as threads finish, because float sums depend on their order.
    for (size_t g = 1; g < groupCount; ++g)
        for (size_t i = 0; i < groups[g].dry.size(); ++i) {
            bus.dry[i] += groups[g].dry[i];
            bus.send[i] += groups[g].send[i];
        }
    ApplyEffects(clip, bus);

    // No DC and nothing below hearing: a 20 Hz high-pass (linear, so the loop fold below stays exact).
    std::vector<float>& mix = bus.dry;
    Svf hp;
    hp.Set(20.0, 0.707, sr);
    // Tested before the filter, since a NaN in its memory would spoil every sample after it.
    for (float& v : mix)  // a runaway value never reaches the samples
        v = static_cast<float>(hp.Run(std::isfinite(v) ? v : 0.f, SynthInstrument::Filter::HighPass));

    if (clip.loop) {
        // What rings past the end sounds again over the start, as it does when the clip repeats.
        const size_t n = std::max<size_t>(1, static_cast<size_t>(std::llround(clip.loopSeconds * sr)));
        if (mix.size() < n) mix.resize(n, 0.f);
        // The remainder folds a tail longer than the loop as often as needed: with 1000 samples,
        // sample 2300 is added to sample 300.
        for (size_t i = n; i < mix.size(); ++i)
            mix[i % n] += mix[i];
        mix.resize(n);
        double mean = 0;
        for (float v : mix)
            mean += v;
        mean /= static_cast<double>(n);
        // Taking the same offset from all samples centres the loop without opening a step at its
        // seam.
        for (float& v : mix)
            v -= static_cast<float>(mean);
    } else {
        double peak = 0;
        for (float v : mix)
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
        size_t end = mix.size();
        if (clip.lengthSeconds > 0) {
            // A set length wins over the sound: longer notes are cut there, shorter ones padded
            // with silence.
            end = static_cast<size_t>(std::llround(clip.lengthSeconds * sr));
        } else {
            // Until it has died away to -66 dB.
            const double floor = peak * 0.0005;
            // In a silent clip peak and floor are 0, so the whole buffer goes and the result is
            // empty.
            while (end > 0 && std::fabs(mix[end - 1]) <= floor)
                --end;
        }
        mix.resize(end, 0.f);
        // Fades the last 8 ms, 352 samples at 44100 Hz, to exactly 0 at the final sample, so a cut
        // does not click. An empty clip gives a fade of 0 and skips the loop.
        const size_t fade = std::min<size_t>(mix.size(), static_cast<size_t>(0.008 * sr));
        for (size_t i = 0; i < fade; ++i)
            mix[mix.size() - 1 - i] *= static_cast<float>(i) / fade;
    }

    double peak = 0;
    for (float v : mix)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    // Scales the loudest sample to peakDb below full scale: -6 dB puts it near 16422. Silence gets
    // a scale of 0 instead of a division by zero.
    const float scale =
        peak > 0 ? static_cast<float>(std::pow(10.0, clip.peakDb / 20.0) * 32767.0 / peak) : 0.f;
    AudioClip result;
    result.name = clip.name;
    result.sampleRate = sr;
    result.channels = 1;
    result.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        result.samples[i] =
            static_cast<int16_t>(std::clamp(std::nearbyint(mix[i] * scale), -32767.f, 32767.f));
    return result;
}

}  // namespace engine
