// Reading the synthesiser's text format into clips.
#include "engine/synth/Synth.h"
#include "engine/synth/SynthDetail.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

namespace engine {

namespace {

using synth_detail::HashName;
using synth_detail::Rng;

// Far beyond any game sound; a bigger clip is a mistake in the file.
constexpr double kMaxSeconds = 600;
// Checked in EndRepeat before it copies anything, because nested repeats multiply: one note inside
// three repeats of 100 would come to 1,000,000.
constexpr size_t kMaxNotes = 100000;

// ---------------------------------------------------------------------------------------------------
// Parsing

std::optional<double> Number(std::string_view s) {
    // std::from_chars takes a leading minus but not a plus, so "+3" needs its sign removed. It
    // also ignores the locale, which keeps '.' the decimal mark everywhere.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be consumed, so "12abc" is refused. The finite test is needed because
    // from_chars reads "inf" and "nan" as valid numbers.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The words are views into the line, so they last only as long as the text they were cut from.
// Counting '\r' as a blank lets files with Windows line ends parse the same.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        // The word is empty only when the line ends in blanks, so callers can rely on each token
        // having at least one character.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Thrown by the parsing helpers, which don't know the source name, and caught in ParseSynth, which
// turns it into the error text. It doesn't leave ParseSynth.
struct Fault {
    std::string message;
    int line = 0;  // when not the line being read
};

// The numeric instrument keys, with the range each accepts.
struct NumericKey {
    const char* key;
    // A pointer to member, so a single loop can check and store the value of whichever key
    // matched.
    double SynthInstrument::*field;
    double min;
    double max;
};

// Both ends of a range are accepted. The array size must match the rows: with fewer rows the rest
// would hold null keys, which SetInstrumentKey would then compare against. A cutoffend of 0,
// meaning no glide, is below its minimum, so a file gets it only by leaving the key out.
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

// For error messages: std::to_string writes six decimals and the trailing zeros are trimmed, so
// 0.950000 becomes "0.95". Trimming stops at the point, so 600.000000 becomes "600" and not "6".
std::string Format(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Keys whose values aren't plain numbers in a range are handled first, and the rest are looked up
// in NumericKeys. Each key simply overwrites its field, so a key given twice keeps the last value.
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
        // ParsePitch returns 0 for text that is no pitch. It must not be stored, since a pitch of
        // 0 means the instrument has none of its own.
        double f = ParsePitch(value);
        if (f <= 0) throw Fault{"'" + std::string(value) + "' is not a pitch"};
        inst.pitch = f;
        return;
    }
    if (k == "voices") {
        auto v = Number(value);
        // The range is checked before the cast to int below, and the comparison with floor refuses
        // fractions such as 2.5.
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

// Splits at the first '=' and refuses an empty key or an empty value, so callers get two non-empty
// views into the token.
std::pair<std::string_view, std::string_view> SplitKeyValue(std::string_view token) {
    size_t eq = token.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == token.size())
        throw Fault{"expected key=value, got '" + std::string(token) + "'"};
    return {token.substr(0, eq), token.substr(eq + 1)};
}

// The range includes both ends. The name passed in only serves the message, such as "tempo must be
// in 10..400, got 500".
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
    // In Hz, with the transposition in force at that line already applied by AddSeqToken; 0 stands
    // for the instrument's own pitch.
    double frequency;
    double velocity;
    int line;
};

// What is gathered between a `clip` line and its `end`. Times stay in beats here and FinishClip
// converts them at one go, so a statement such as echo may come before the tempo it depends on.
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
    struct Repeat {
        int count;
        double every;
        // Index of the first note inside the repeat; the block runs from here to the end of the
        // notes when its `end` is read.
        size_t first;
        int line;
    };
    // A stack of the open repeats, the innermost at the back, which is the one the next `end`
    // closes.
    std::vector<Repeat> repeats;
};

// Whether a note must bring its own pitch. Noise doesn't, nor does an instrument with a pitch set;
// a layered one does as soon as one of its layers does. ParseInstrument forbids layers within
// layers, so the recursion goes one level down at most.
bool Pitched(const std::vector<SynthInstrument>& instruments, const SynthInstrument& inst) {
    if (inst.kind == SynthInstrument::Kind::Layers) {
        for (int l : inst.layers)
            if (Pitched(instruments, instruments[l])) return true;
        return false;
    }
    return inst.kind != SynthInstrument::Kind::Noise && inst.pitch <= 0;
}

// Turns beats into seconds, checks the clip's extent, humanises the notes and moves the clip into
// the list. The state is spent afterwards, so the caller must discard it.
void FinishClip(ClipState& st, std::vector<SynthClip>& out) {
    SynthClip& c = st.clip;
    // Seconds per beat: at tempo 120 this is 0.5, so a loop of 16 beats lasts 8 seconds.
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
    // Compared in beats, before humanising, so only the written time counts. In a loop of 16 beats
    // a note at 15.9 is accepted and one at 16 is refused, as that is already the next pass. The
    // fault carries the note's own line.
    if (st.loopBeats > 0)
        for (const RawNote& n : st.notes)
            if (n.at >= st.loopBeats)
                throw Fault{"a note at beat " + Format(n.at) + " starts after the loop ends (beat " +
                                Format(st.loopBeats) + ")",
                            n.line};
    if (last > kMaxSeconds)
        throw Fault{"clip '" + c.name + "' lasts " + Format(std::round(last)) + " s, more than " +
                    Format(kMaxSeconds)};
    // Mixing in the name gives clips that share a seed different timing, while the same file
    // yields the same notes on each load. Renaming a clip therefore changes its humanising.
    Rng rng(c.seed ^ HashName(c.name));
    for (const RawNote& n : st.notes) {
        SynthNote note;
        note.instrument = n.instrument;
        note.start = n.at * spb;
        note.length = n.length * spb;
        note.frequency = n.frequency;
        note.velocity = n.velocity;
        // Random numbers are drawn only for what is switched on, and in note order. Adding a note,
        // or turning on velocity variation, shifts the values the later notes get.
        if (st.humanizeMs > 0) note.start += rng.Bipolar() * st.humanizeMs / 1000.0;
        if (st.humanizeVel > 0) note.velocity *= 1.0 + rng.Bipolar() * st.humanizeVel;
        // Accents can push the velocity past what a file may write: 2 with a '!' is 2.6 and is cut
        // to 2 here.
        note.velocity = std::clamp(note.velocity, 0.0, 2.0);
        if (c.loop) {
            // Humanising can move a note over either end of the loop, so it wraps. fmod keeps the
            // sign, hence the correction: in an 8 second loop, -0.01 becomes 7.99 and 8.005
            // becomes 0.005.
            note.start = std::fmod(note.start, c.loopSeconds);
            if (note.start < 0) note.start += c.loopSeconds;
        } else {
            // A one-shot has nothing to wrap into, so a note pushed before the start begins at 0.
            note.start = std::max(0.0, note.start);
        }
        c.notes.push_back(note);
    }
    out.push_back(std::move(c));
}

// Names are unique because ParseInstrument refuses duplicates, so the first match is the only one.
// It throws instead of returning a marker, so callers may use the index unchecked.
int FindInstrument(const std::vector<SynthInstrument>& instruments, std::string_view name) {
    for (size_t i = 0; i < instruments.size(); ++i)
        if (instruments[i].name == name) return static_cast<int>(i);
    throw Fault{"unknown instrument '" + std::string(name) + "'"};
}

// A note token of a seq: pitch or chord with an optional accent mark.
void AddSeqToken(ClipState& st, int inst, std::string_view token, double at, double length, double vel) {
    // Tokens never yields an empty word, so back() is valid. Only one mark is removed: "D3!!"
    // leaves "D3!", which is then refused as a pitch.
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
        // An 'x' is stored with frequency 0, so it is allowed only where no part of the instrument
        // depends on the note for its pitch. Transposing doesn't touch it.
        if (Pitched(st.clip.instruments, i))
            throw Fault{"instrument '" + i.name + "' needs a pitch, not 'x'"};
        st.notes.push_back({inst, at, length, 0.0, vel, st.noteLine});
        return;
    }
    size_t begin = 0;
    // The bound includes the end so that a trailing '+' is noticed: for "D3+" the last part is
    // empty, ParsePitch gives 0 and the token is refused.
    while (begin <= token.size()) {
        size_t plus = token.find('+', begin);
        std::string_view part = token.substr(begin, plus == std::string_view::npos ? plus : plus - begin);
        double f = ParsePitch(part);
        if (f <= 0) throw Fault{"'" + std::string(part) + "' is not a pitch"};
        // Twelve semitones double the frequency, so A4 with a transpose of 12 is stored as 880 Hz.
        // The notes of a chord share start, length and velocity.
        st.notes.push_back({inst, at, length, f * std::pow(2.0, st.transpose / 12.0), vel, st.noteLine});
        if (plus == std::string_view::npos) break;
        begin = plus + 1;
    }
}

// Starts at 1 because t[0] is the statement's own word. Settings that aren't named keep their
// value, so a second reverb line changes only what it mentions.
void ParseReverb(SynthClip& c, const std::vector<std::string_view>& t) {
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
}

void ParseEcho(ClipState& st, const std::vector<std::string_view>& t) {
    SynthClip& c = st.clip;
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
    // Tests the clip's state, not just this line, so a later echo line may leave out the time once
    // one has been given.
    if (st.echoBeats <= 0) throw Fault{"echo needs time=BEATS"};
}

// "note INST AT LEN PITCH [VEL]"; a pitch of "-" is an unpitched hit.
void ParseNote(ClipState& st, const std::vector<std::string_view>& t) {
    // ParseClipLine has checked that there are four or five arguments, so t[1] to t[4] exist and
    // only the velocity needs a test.
    const int inst = FindInstrument(st.clip.instruments, t[1]);
    const double at = NeedNumber(t[2], "note time", 0, 100000);
    const double len = NeedNumber(t[3], "note length", 0.0001, 100000);
    const double vel = t.size() > 5 ? NeedNumber(t[5], "velocity", 0, 2) : 1.0;
    // Going through AddSeqToken gives a note the same chords, accents and transposing as a seq
    // has.
    if (t[4] == "-")
        AddSeqToken(st, inst, "x", at, len, vel);
    else
        AddSeqToken(st, inst, t[4], at, len, vel);
}

// "seq INST AT STEP [len=F] [vel=V] : TOKENS": a note a step, "." a rest, "-" holding the last note on.
void ParseSeq(ClipState& st, const std::vector<std::string_view>& t) {
    // Five words are the least: the statement, three arguments and the ':'. The colon must stand
    // alone between blanks, as it is looked for as a whole token.
    if (t.size() < 5) throw Fault{"usage: seq INST AT STEP [len=F] [vel=V] : TOKENS"};
    const int inst = FindInstrument(st.clip.instruments, t[1]);
    const double at = NeedNumber(t[2], "seq time", 0, 100000);
    const double step = NeedNumber(t[3], "seq step", 0.001, 1000);
    double lenFactor = 1, vel = 1;
    size_t i = 4;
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
    // Rests and holds take a step as well. With AT 0, STEP 0.5 and len=0.5, "D3 - . E3" puts D3 at
    // 0 with length 0.25 + 0.5 = 0.75, and E3 at 1.5 with length 0.25.
    for (++i; i < t.size(); ++i, pos += step) {
        std::string_view tok = t[i];
        if (tok == ".") {
            // Forgetting the notes here makes a "-" straight after a rest a fault instead of
            // lengthening a note across the silence.
            lastNotes.clear();
        } else if (tok == "-") {
            if (lastNotes.empty()) throw Fault{"'-' holds a note, but there is none before it"};
            // Held through one more whole step; len= shortens only the last one.
            for (size_t n : lastNotes)
                st.notes[n].length += step;
        } else {
            // A chord adds several notes for one token, so the range added is remembered and a
            // following "-" holds them all.
            size_t before = st.notes.size();
            AddSeqToken(st, inst, tok, pos, step * lenFactor, vel);
            lastNotes.clear();
            for (size_t n = before; n < st.notes.size(); ++n)
                lastNotes.push_back(n);
        }
    }
}

// Carries out one statement inside a clip. Notes take the transposition in force at their line,
// while humanize, loop and echo are read at the clip's end and so hold for the whole clip wherever
// they stand.
void ParseClipLine(ClipState& st, const std::vector<std::string_view>& t, int lineNo) {
    const std::string_view cmd = t[0];
    SynthClip& c = st.clip;
    // Counts the arguments without the statement's own word, hence the + 1.
    auto needArgs = [&](size_t min, size_t max, const char* usage) {
        if (t.size() < min + 1 || t.size() > max + 1) throw Fault{"usage: " + std::string(usage)};
    };
    auto noNotesYet = [&](const char* what) {
        if (!st.notes.empty()) throw Fault{std::string(what) + " must come before the first note"};
    };
    if (cmd == "tempo") {
        needArgs(1, 1, "tempo BPM");
        noNotesYet("tempo");
        st.tempo = NeedNumber(t[1], "tempo", 10, 400);
        st.tempoSet = true;
    } else if (cmd == "loop") {
        needArgs(1, 1, "loop BEATS");
        // The smallest length accepted is above 0, so 0 reliably means not set. The loop and
        // length branches test each other, so the order of the two lines doesn't matter.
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
        // The range check comes first because casting a double outside uint32_t is undefined. A
        // fraction is dropped, so 1.5 gives seed 1.
        c.seed = static_cast<uint32_t>(NeedNumber(t[1], "seed", 0, 4294967295.0));
    } else if (cmd == "humanize") {
        needArgs(2, 2, "humanize MS VEL");
        st.humanizeMs = NeedNumber(t[1], "humanize time", 0, 200);
        st.humanizeVel = NeedNumber(t[2], "humanize velocity", 0, 1);
    } else if (cmd == "transpose") {
        needArgs(1, 1, "transpose SEMITONES");
        st.transpose = NeedNumber(t[1], "transpose", -48, 48);
    } else if (cmd == "reverb") {
        ParseReverb(c, t);
    } else if (cmd == "echo") {
        ParseEcho(st, t);
    } else if (cmd == "note") {
        needArgs(4, 5, "note INST AT LEN PITCH [VEL]");
        ParseNote(st, t);
    } else if (cmd == "seq") {
        ParseSeq(st, t);
    } else if (cmd == "repeat") {
        needArgs(2, 2, "repeat COUNT EVERY");
        double count = NeedNumber(t[1], "repeat count", 1, 10000);
        if (count != std::floor(count)) throw Fault{"repeat count must be a whole number"};
        // Only marks where the block begins; its notes are read once as usual and EndRepeat adds
        // the copies. A transpose inside the block is thus not applied again on each pass.
        st.repeats.push_back({static_cast<int>(count), NeedNumber(t[2], "repeat spacing", 0, 100000),
                              st.notes.size(), lineNo});
    } else {
        throw Fault{"unknown statement '" + std::string(cmd) + "' in a clip"};
    }
}

// "instrument NAME KIND key=value ...", or "instrument NAME layers INST ...".
SynthInstrument ParseInstrument(const std::vector<SynthInstrument>& instruments,
                                const std::vector<std::string_view>& t) {
    // Sees only the instruments defined so far, so layers can refer only backwards and no cycle
    // can arise.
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
            const int l = FindInstrument(instruments, t[i]);
            if (instruments[l].kind == SynthInstrument::Kind::Layers)
                throw Fault{"layers cannot hold another layered instrument '" + std::string(t[i]) + "'"};
            inst.layers.push_back(l);
        }
        // Returns before the key loop: each word after `layers` is taken as an instrument name, so
        // key=value is refused there.
        return inst;
    }
    if (t[2] == "pluck") {
        inst.kind = SynthInstrument::Kind::Pluck;
        // These replace the general defaults before the keys are read, so a decay or release in
        // the file still wins.
        inst.decay = 2.0;
        inst.release = 0.15;
    } else if (t[2] == "tone") {
        inst.kind = SynthInstrument::Kind::Tone;
    } else if (t[2] == "noise") {
        inst.kind = SynthInstrument::Kind::Noise;
    } else {
        throw Fault{"unknown instrument kind '" + std::string(t[2]) + "' (pluck, tone, noise, layers)"};
    }
    for (size_t i = 3; i < t.size(); ++i) {
        auto [k, v] = SplitKeyValue(t[i]);
        SetInstrumentKey(inst, k, v);
    }
    return inst;
}

// The notes between the innermost "repeat" and its "end", as many times over as it asks.
void EndRepeat(ClipState& clip) {
    // Copied, not referenced, because the pop that follows destroys the element.
    ClipState::Repeat r = clip.repeats.back();
    clip.repeats.pop_back();
    const size_t last = clip.notes.size();
    // The notes before the block count once and the block counts as often as it plays: 10 notes,
    // then a block of 4 played 8 times, make 42. Inner repeats are already expanded by now, so
    // nesting is included.
    if ((last - r.first) * static_cast<size_t>(r.count) + r.first > kMaxNotes)
        throw Fault{"more than " + std::to_string(kMaxNotes) + " notes in clip '" + clip.clip.name + "'"};
    // Starts at 1 because the notes already read are the first pass. With COUNT 3 and EVERY 4, a
    // note at beat 1 also sounds at 5 and 9. The end index was fixed beforehand so that copies
    // aren't copied again.
    for (int k = 1; k < r.count; ++k)
        for (size_t n = r.first; n < last; ++n) {
            // A copy by value: the original must keep its time, and push_back may move the storage
            // a reference would point into. It keeps the line number, so a fault found later
            // points at the written note.
            RawNote copy = clip.notes[n];
            copy.at += k * r.every;
            clip.notes.push_back(copy);
        }
}

// '#' opens a comment only at the start of a word, so sharps ("F#4") stay notes.
std::string_view WithoutComment(std::string_view line) {
    // Testing h == 0 first keeps line[h - 1] inside the line. In "note a 0 1 F#4 # lead" the cut
    // falls at the second '#'.
    for (size_t h = 0; h < line.size(); ++h)
        if (line[h] == '#' && (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t')) return line.substr(0, h);
    return line;
}

}  // namespace

double ParsePitch(std::string_view text) {
    if (text.size() > 2 && text.substr(text.size() - 2) == "hz") {
        auto v = Number(text.substr(0, text.size() - 2));
        // Zero, negative and values from 24000 up are refused by returning 0, the same answer as
        // for text that is no pitch.
        return v && *v > 0 && *v < 24000 ? *v : 0.0;
    }
    if (text.size() < 2) return 0.0;
    // Semitones above C, because octaves in note names change at C and not at A.
    static constexpr std::array<int, 7> kSteps = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G') return 0.0;
    int semitone = kSteps[letter - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        // Can go below 0, which is right: Cb4 becomes -1 and lands on 59 below, the same as B3.
        --semitone;
        ++i;
    }
    std::string_view octaveText = text.substr(i);
    int octave = 0;
    auto [ptr, ec] = std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
    // The octave must be there and be the rest of the text. A minus is read as part of the number,
    // so "C-1" works.
    if (octaveText.empty() || ec != std::errc() || ptr != octaveText.data() + octaveText.size()) return 0.0;
    if (octave < -1 || octave > 9) return 0.0;
    // MIDI numbering, where A4 is (4 + 1) * 12 + 9 = 69 and gives 440 Hz. Bb2 is 3 * 12 + 10 = 46,
    // about 116.5 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Reads line by line and collects finished clips in a local list, so the caller's list is
// untouched on a fault. On success the new clips are appended after whatever it held, and the
// error string is not written.
bool ParseSynth(std::string_view text, std::string_view sourceName, std::vector<SynthClip>& clips,
                std::string* error) {
    std::vector<SynthInstrument> instruments;
    std::vector<SynthClip> parsed;
    // Holds a value exactly while a clip is open, and so decides which statements are accepted.
    std::optional<ClipState> clip;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& message) {
        if (error) *error = std::string(sourceName) + ":" + std::to_string(line) + ": " + message;
        return false;
    };
    size_t pos = 0;
    // The bound includes the end so that a last line without a newline is read. Once no newline is
    // found, the position goes one past the size, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::vector<std::string_view> t = Tokens(WithoutComment(line));
        if (t.empty()) continue;
        try {
            if (t[0] == "instrument") {
                instruments.push_back(ParseInstrument(instruments, t));
                // An instrument defined inside a clip goes to both lists. They must grow together,
                // because layer and note indices are found in one list and used in the other.
                if (clip) clip->clip.instruments.push_back(instruments.back());
            } else if (t[0] == "clip") {
                if (clip)
                    throw Fault{"clip '" + std::string(t.size() > 1 ? t[1] : "") + "' starts before '" +
                                clip->clip.name + "' has ended"};
                if (t.size() != 2) throw Fault{"usage: clip NAME"};
                // Looks only at this file's clips; names already in the caller's list aren't
                // compared.
                for (const SynthClip& c : parsed)
                    if (c.name == t[1]) throw Fault{"clip '" + std::string(t[1]) + "' is defined twice"};
                clip.emplace();
                clip->clip.name = std::string(t[1]);
                clip->clip.source = std::string(sourceName) + ":" + std::to_string(lineNo);
                // Each clip gets its own copy of the instruments, so later definitions don't alter
                // a finished clip and its indices stay valid by themselves.
                clip->clip.instruments = instruments;
                clip->line = lineNo;
            } else if (t[0] == "end") {
                if (!clip) throw Fault{"'end' without a clip or repeat"};
                if (t.size() != 1) throw Fault{"'end' takes nothing after it"};
                // One word closes both kinds of block: the innermost open repeat first, and the
                // clip only when no repeat is left.
                if (!clip->repeats.empty()) {
                    EndRepeat(*clip);
                } else {
                    try {
                        FinishClip(*clip, parsed);
                    } catch (const Fault& f) {
                        // Caught here because the outer handler would blame the `end` line. A
                        // fault about a note names that note's line, and others name the line
                        // where the clip starts.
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
        // The innermost open repeat is reported first, since a missing `end` there also leaves the
        // clip open.
        if (!clip->repeats.empty()) return fail(clip->repeats.back().line, "repeat without 'end'");
        return fail(clip->line, "clip '" + clip->clip.name + "' has no 'end'");
    }
    if (parsed.empty()) return fail(lineNo, "no clips in the file");
    for (SynthClip& c : parsed)
        clips.push_back(std::move(c));
    return true;
}

}  // namespace engine
