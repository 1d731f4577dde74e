/*
 * Takes synthesiser scores from text to sound and on into the game's sound bank. The first tests
 * parse short scores and check the notes or the fault reported; the next render single clips and
 * measure pitch, level, length and loop seam. The shipped sounds are then loaded once into a
 * shared bank and held to the same measures, so the helpers at the top serve both groups. The last
 * group writes its own scores into a temporary folder to check loading, caching and faults.
 * Parsing has to succeed before rendering, and the shared bank has to load before its clips are
 * read, so tests assert those steps first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/synth/Synth.h"
#include "sound/SoundBank.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::ParsePitch;
using engine::ParseSynth;
using engine::RenderSynth;
using engine::SynthClip;

namespace {

// The root comes from a macro set by the build, so the shipped-sound tests read the project's real
// scores and not copies made for testing.
const fs::path kSounds = fs::path(KEMET_SOURCE_DIR) / "content" / "sounds";

// On failure the test is marked failed with the parser's message, but the function still returns
// what it has. Callers that index the result check its size first.
std::vector<SynthClip> Parse(const std::string& text) {
    std::vector<SynthClip> clips;
    std::string error;
    EXPECT_TRUE(ParseSynth(text, "test.synth", clips, &error)) << error;
    return clips;
}

// Joins the two stages, text to notes and notes to samples. Anything but exactly one clip is
// recorded as a failure and yields an empty AudioClip, because a fatal ASSERT isn't allowed in a
// function that returns a value.
AudioClip RenderOne(const std::string& text) {
    std::vector<SynthClip> clips = Parse(text);
    if (clips.size() != 1) {
        ADD_FAILURE() << "expected one clip, got " << clips.size();
        return {};
    }
    return RenderSynth(clips[0]);
}

// All three are fractions of full scale, so they don't depend on the 16-bit range. The zero
// defaults are also the answer for an empty clip.
struct Levels {
    double peak = 0;  // of full scale
    double rms = 0;
    double mean = 0;
};

Levels Measure(const AudioClip& clip) {
    Levels l;
    // Without this the divisions by n below would be zero by zero.
    if (clip.samples.empty()) return l;
    double sum = 0, sq = 0;
    for (int16_t s : clip.samples) {
        // Converted to double before taking the magnitude. Dividing by 32768 makes the lowest
        // sample, -32768, exactly 1.0, while the highest, 32767, comes to just under it.
        l.peak = std::max(l.peak, std::abs(static_cast<double>(s)) / 32768.0);
        sum += s;
        // The cast comes before the multiplication, so the square and the running sum are floating
        // point and can't overflow an integer on long clips.
        sq += static_cast<double>(s) * s;
    }
    const double n = static_cast<double>(clip.samples.size());
    // The signed average: a wave centred on zero comes out near 0, and a constant offset shows up
    // directly.
    l.mean = sum / n / 32768.0;
    l.rms = std::sqrt(sq / n) / 32768.0;
    return l;
}

double Db(double amplitude) {
    // Amplitude to decibels: 1.0 gives 0, 0.5 gives about -6.02. Zero gives minus infinity, so a
    // silent clip fails the level checks by itself.
    return 20.0 * std::log10(amplitude);
}

// Takes its own copy of the values because nth_element reorders them. The list must not be empty,
// since size() - 1 would wrap around; p runs from 0 to 1.
double Percentile(std::vector<double> values, double p) {
    // The position is cut down to a whole index: for 7998 values and p = 0.999 it is 7989, which
    // leaves the 8 largest values above it.
    auto nth = values.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

// Whether the jump from the last sample back to the first is one the clip makes anywhere else: the step
// and the change of slope across the seam stay within what 99.9% of the clip's own samples show.
::testing::AssertionResult LoopsSmoothly(const std::vector<int16_t>& s) {
    const size_t n = s.size();
    // Also keeps both lists below non-empty, which Percentile needs.
    if (n < 8) return ::testing::AssertionFailure() << "too short to loop";
    // Wraps the index in both directions, so positions across the seam can be read like
    // neighbours: with 8000 samples, at(8000) is the first and at(-1) is the last.
    auto at = [&](long i) {
        return static_cast<double>(s[static_cast<size_t>((i % static_cast<long>(n) + n) % n)]);
    };
    std::vector<double> steps, bends;
    // Stops two short of the end so that no step or bend here crosses the seam; otherwise a bad
    // seam would help to set its own limit.
    for (size_t i = 0; i + 2 < n; ++i) {
        steps.push_back(std::fabs(at(i + 1) - at(i)));
        // The second difference: zero on a straight line, large where the slope changes suddenly.
        bends.push_back(std::fabs(at(i + 2) - 2 * at(i + 1) + at(i)));
    }
    // Using the 99.9% value instead of the maximum keeps a few sharp attacks from excusing a click
    // at the seam. The added 1 leaves one sample level of slack for rounding, which matters in
    // very quiet or flat clips.
    const double stepLimit = Percentile(steps, 0.999) + 1;
    const double bendLimit = Percentile(bends, 0.999) + 1;
    const long last = static_cast<long>(n) - 1;
    const double step = std::fabs(at(0) - at(last));
    // Two bends span the seam, one centred on the last sample and one on the first; the worse of
    // them counts.
    const double bend =
        std::max(std::fabs(at(0) - 2 * at(last) + at(last - 1)), std::fabs(at(1) - 2 * at(0) + at(last)));
    if (step > stepLimit)
        return ::testing::AssertionFailure()
               << "the seam jumps by " << step << " (the clip's steps stay under " << stepLimit << ")";
    if (bend > bendLimit)
        return ::testing::AssertionFailure()
               << "the slope breaks by " << bend << " at the seam (elsewhere under " << bendLimit << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The format

TEST(SynthFormatTest, FaultsNameTheFileAndLine) {
    struct Case {
        const char* text;
        // Matched as a part of the message, so wording after the telling part may change without
        // touching the table.
        const char* error;  // the whole prefix and a telling part of the message
    };
    const std::vector<Case> cases = {
        {"instrument a tone\nclip c\n  note a 0 1 A4\n  bogus 1\nend\n",
         "bad.synth:4: unknown statement 'bogus'"},
        {"instrument a tone colour=red\n", "bad.synth:1: unknown instrument key 'colour'"},
        {"\n\ninstrument a flute\n", "bad.synth:3: unknown instrument kind 'flute'"},
        {"instrument a tone sustain=2\n", "bad.synth:1: sustain must be in 0..1, got 2"},
        {"instrument a tone wave=zigzag\n", "bad.synth:1: unknown wave 'zigzag'"},
        {"instrument a pluck wave=saw\n", "bad.synth:1: only a tone has a wave"},
        {"instrument a tone gain\n", "bad.synth:1: expected key=value, got 'gain'"},
        {"instrument a tone\ninstrument a noise\n", "bad.synth:2: instrument 'a' is defined twice"},
        {"instrument a layers b\n", "bad.synth:1: unknown instrument 'b'"},
        {"instrument a tone\nclip c\n  note b 0 1 A4\nend\n", "bad.synth:3: unknown instrument 'b'"},
        {"instrument a tone\nclip c\n  note a 0 1 H4\nend\n", "bad.synth:3: 'H4' is not a pitch"},
        {"instrument a tone\nclip c\n  note a 0 1 -\nend\n", "bad.synth:3: instrument 'a' needs a pitch"},
        {"instrument a tone\nclip c\n  note a 0 1\nend\n",
         "bad.synth:3: usage: note INST AT LEN PITCH [VEL]"},
        {"instrument a tone\nclip c\n  note a zero 1 A4\nend\n",
         "bad.synth:3: note time: 'zero' is not a number"},
        {"instrument a tone\nclip c\n  note a 0 1 A4\n  tempo 90\nend\n",
         "bad.synth:4: tempo must come before the first note"},
        {"instrument a tone\nclip c\n  loop 4\n  length 2\n  note a 0 1 A4\nend\n",
         "bad.synth:4: a clip has either loop or length"},
        {"instrument a tone\nclip c\n  seq a 0 1 A4 B4\nend\n", "bad.synth:3: expected key=value, got 'A4'"},
        {"instrument a tone\nclip c\n  seq a 0 1 : - A4\nend\n",
         "bad.synth:3: '-' holds a note, but there is none before it"},
        {"instrument a tone\nclip c\n  reverb size=2\n  note a 0 1 A4\nend\n",
         "bad.synth:3: reverb size must be in 0..0.95"},
        {"instrument a tone\nclip c\n  echo wet=0.3\n  note a 0 1 A4\nend\n",
         "bad.synth:3: echo needs time=BEATS"},
        {"instrument a tone\nclip c\n  repeat 2 1\n  note a 0 1 A4\n", "bad.synth:3: repeat without 'end'"},
        {"instrument a tone\nclip c\n  note a 0 1 A4\n", "bad.synth:2: clip 'c' has no 'end'"},
        {"instrument a tone\nclip c\nend\n", "bad.synth:2: clip 'c' has no notes"},
        {"instrument a tone\nclip c\n  note a 0 1 A4\nend\nclip c\n",
         "bad.synth:5: clip 'c' is defined twice"},
        {"instrument a tone\nclip c\n  note a 0 1 A4\nclip d\n",
         "bad.synth:4: clip 'd' starts before 'c' has ended"},
        {"instrument a tone\nclip c\n  tempo 10\n  note a 1000 1 A4\nend\n",
         "bad.synth:2: clip 'c' lasts 6006 s, more than 600"},
        {"instrument a tone\nclip c\n  repeat 1000 1\n  repeat 1000 1\n  note a 0 1 A4\n  end\n  end\nend\n",
         "bad.synth:7: more than 100000 notes in clip 'c'"},
        {"instrument a tone\nclip c\n  loop 8\n  repeat 3 4\n    note a 1 1 A4\n  end\nend\n",
         "bad.synth:5: a note at beat 9 starts after the loop ends (beat 8)"},
        {"end\n", "bad.synth:1: 'end' without a clip or repeat"},
        {"note a 0 1 A4\n", "bad.synth:1: 'note' outside a clip"},
        {"# only a comment\n", "bad.synth:2: no clips in the file"},
    };
    for (const Case& c : cases) {
        std::vector<SynthClip> clips;
        std::string error;
        EXPECT_FALSE(ParseSynth(c.text, "sounds/bad.synth", clips, &error)) << c.text;
        // Checks that the message starts with the folder part of the name passed in, which the
        // table's texts leave out.
        EXPECT_EQ(error.rfind("sounds/", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
        // A failed parse hands out nothing, so a caller can't go on with half a file's clips.
        EXPECT_TRUE(clips.empty()) << c.text;
    }
}

TEST(SynthFormatTest, PitchNames) {
    struct Case {
        const char* text;
        double hz;  // 0: not a pitch
    };
    // Bb2 shows how an accidental is counted: A2 is 110 Hz and one semitone up is 110 * 2^(1/12) =
    // 116.5409. The last two rows are refused names: a letter outside A to G, a missing or
    // two-digit octave, lower case, a bare unit, and zero or negative frequencies.
    const std::vector<Case> cases = {
        {"A4", 440.0},    {"A3", 220.0},     {"C4", 261.6256}, {"F#3", 184.9972}, {"Bb2", 116.5409},
        {"Eb4", 311.127}, {"C#5", 554.3653}, {"D2", 73.41619}, {"220hz", 220.0},  {"55.5hz", 55.5},
        {"H4", 0},        {"A", 0},          {"A10", 0},       {"Ax", 0},         {"a4", 0},
        {"hz", 0},        {"0hz", 0},        {"-3hz", 0},      {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParsePitch(c.text), c.hz, 1e-3) << c.text;
}

TEST(SynthFormatTest, SequencesRepeatsAndTempoMakeNotes) {
    // The comment after the drum instrument is part of the test: text from "#" to the end of the
    // line must be ignored without shifting the line count.
    std::vector<SynthClip> clips = Parse(
        "instrument pl pluck\n"
        "instrument dr noise  # a drum\n"
        "clip c\n"
        "  tempo 120\n"
        "  seq pl 1 0.5 len=0.5 : A4 - . D4+F#4! C4?\n"
        "  repeat 3 4\n"
        "    note dr 0 1 - 0.5\n"
        "  end\n"
        "end\n");
    ASSERT_EQ(clips.size(), 1u);
    const SynthClip& c = clips[0];
    EXPECT_EQ(c.source, "test.synth:3");
    struct Want {
        double start, length, hz, velocity;
    };
    // Half a second a beat, so the seq steps a quarter second; "-" holds A4 through a whole step more,
    // len=0.5 shortens each note's last step, the chord is two notes, "!" and "?" scale the velocity.
    const std::vector<Want> want = {
        {0.5, 0.375, 440.0, 1.0},    {1.25, 0.125, 293.665, 1.3}, {1.25, 0.125, 369.994, 1.3},
        {1.5, 0.125, 261.626, 0.55}, {0.0, 0.5, 0.0, 0.5},        {2.0, 0.5, 0.0, 0.5},
        {4.0, 0.5, 0.0, 0.5},
    };
    // Fatal on purpose: a shorter list would be read past its end in the loop.
    ASSERT_EQ(c.notes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(c.notes[i].start, want[i].start, 1e-9) << "note " << i;
        EXPECT_NEAR(c.notes[i].length, want[i].length, 1e-9) << "note " << i;
        EXPECT_NEAR(c.notes[i].frequency, want[i].hz, 1e-2) << "note " << i;
        EXPECT_NEAR(c.notes[i].velocity, want[i].velocity, 1e-9) << "note " << i;
    }
}

// Both notes are written as A4, so the octave between them can only come from the statement in the
// middle.
TEST(SynthFormatTest, TransposeMovesTheNotesAfterIt) {
    std::vector<SynthClip> clips =
        Parse("instrument t tone\nclip c\n  note t 0 1 A4\n  transpose -12\n  note t 1 1 A4\nend\n");
    ASSERT_EQ(clips.size(), 1u);
    ASSERT_EQ(clips[0].notes.size(), 2u);
    EXPECT_NEAR(clips[0].notes[0].frequency, 440.0, 1e-9);
    EXPECT_NEAR(clips[0].notes[1].frequency, 220.0, 1e-9);
}

// ---------------------------------------------------------------------------------------------------
// Rendering

TEST(SynthRenderTest, ToneSoundsAtItsPitchAndPeak) {
    // A sine has a single rise through zero per cycle, which is what makes counting crossings
    // below a fair measure of pitch.
    const AudioClip clip = RenderOne(
        "instrument t tone wave=sine attack=0.01 release=0.01\n"
        "clip c\n  peak -6\n  note t 0 1 A4\nend\n");
    // The sample positions used below assume 44100 mono samples a second, so a different format
    // ends the test at once.
    ASSERT_EQ(clip.sampleRate, 44100);
    ASSERT_EQ(clip.channels, 1);
    EXPECT_NEAR(clip.LengthSeconds(), 1.01, 0.02);
    EXPECT_NEAR(Db(Measure(clip).peak), -6.0, 0.05);
    // Count upward zero crossings over the held part of the note.
    int crossings = 0;
    // Begins at sample 4410, so i - 1 is always a valid index and the attack is already over; it
    // ends at 0.6 s, before the release begins.
    for (size_t i = 4410; i < 4410 + 44100 / 2; ++i)
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++crossings;
    // Half a second of 440 Hz holds 220 cycles; the margin of 1 covers a cycle cut by either edge
    // of the window.
    EXPECT_NEAR(crossings, 220, 1);
}

TEST(SynthRenderTest, PluckedStringIsInTune) {
    struct Case {
        const char* note;
        double hz;
    };
    // One low, one middle and one high string. Higher notes are the harder test, as their period
    // is only a few dozen samples and rounding it to a whole number would shift the pitch more.
    for (const Case& c : std::vector<Case>{{"D2", 73.416}, {"A4", 440.0}, {"C#5", 554.365}}) {
        const AudioClip clip = RenderOne(
            std::string("instrument h pluck decay=3 bright=0.4\nclip c\n  note h 0 2 ") + c.note + "\nend\n");
        // The lag with the strongest self-similarity over a tenth of a second, after the pick noise.
        const size_t from = 4410, span = 4410;
        // A higher pitch means a shorter lag, so the upper frequency gives minLag. For D2 the
        // range is 546 to 667 samples around a period of about 600.3.
        const int minLag = static_cast<int>(44100 / (c.hz * 1.1)),
                  maxLag = static_cast<int>(44100 / (c.hz * 0.9));
        // Below the lowest possible correlation of -1, so the first lag tried is always taken and
        // bestLag can't stay 0 for the division below.
        double best = -2;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double num = 0, e1 = 0, e2 = 0;
            for (size_t i = from; i < from + span; ++i) {
                const double x = clip.samples[i], y = clip.samples[i + lag];
                num += x * y;
                e1 += x * x;
                e2 += y * y;
            }
            // Dividing by the energy of both stretches removes the effect of the string dying away
            // between them; what is left measures shape alone.
            const double r = num / std::sqrt(e1 * e2 + 1);
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // A low best value would mean there is no steady pitch at all, and then the lag found
        // would say nothing.
        EXPECT_GT(best, 0.95) << c.note;
        // Sample rate over period gives the frequency. A4's period is 100.2 samples, so the
        // nearest lag, 100, reads as 441 Hz, well within the 1% margin.
        EXPECT_NEAR(44100.0 / bestLag, c.hz, c.hz * 0.01) << c.note;
    }
}

TEST(SynthRenderTest, SameRecipeSameSamplesAndTheSeedChangesNoise) {
    const std::string text =
        "instrument n noise filter=bp cutoff=2000 decay=0.2 sustain=0\nclip c\n  seed 3\n  note n 0 0.2 "
        "-\nend\n";
    // The same text is parsed and rendered twice from scratch, so any state left over from the
    // first run would show up in the second.
    const AudioClip a = RenderOne(text);
    const AudioClip b = RenderOne(text);
    EXPECT_EQ(a.samples, b.samples);
    std::string reseeded = text;
    // Replaces six characters by six. If the recipe's "seed 3" is reworded, find returns npos and
    // replace throws, so the two have to be changed together.
    reseeded.replace(reseeded.find("seed 3"), 6, "seed 4");
    EXPECT_NE(RenderOne(reseeded).samples, a.samples);
}

TEST(SynthRenderTest, LengthsOfOneShotsAndLoops) {
    struct Case {
        const char* what;
        const char* clipLines;
        size_t samples;
    };
    // The note is longer than the clip in the first and last rows and shorter in the middle one,
    // so the length has to come from the "length" or "loop" statement and not from the notes. In
    // the middle row the note ends after 0.5 s and the clip still runs to 1.5 s.
    const std::vector<Case> cases = {
        {"a fixed length cuts the tail", "  length 0.25\n  note t 0 1 A4\n", 11025},
        {"a loop is exactly its beats", "  tempo 120\n  loop 3\n  note t 0 1 A4\n", 66150},
        {"a loop shorter than its notes", "  loop 0.5\n  note t 0 2 A4\n", 22050},
    };
    for (const Case& c : cases) {
        const AudioClip clip =
            RenderOne(std::string("instrument t tone release=0.1\nclip c\n") + c.clipLines + "end\n");
        EXPECT_EQ(clip.samples.size(), c.samples) << c.what;
    }
}

TEST(SynthRenderTest, LoopWrapsWhatRingsPastItsEnd) {
    // A string plucked just before the end rings on over the start, and the seam is smooth.
    const AudioClip clip = RenderOne(
        "instrument h pluck decay=2\nclip c\n  loop 2\n  note h 1.9 1 A3\n  reverb size=0.5 wet=0.5\nend\n");
    ASSERT_EQ(clip.samples.size(), 88200u);
    double early = 0;
    // Looks at the first 0.1 s only, a stretch in which the score itself starts no note.
    for (size_t i = 0; i < 4410; ++i)
        early = std::max(early, std::abs(static_cast<double>(clip.samples[i])));
    EXPECT_GT(early, 3000.0);
    EXPECT_TRUE(LoopsSmoothly(clip.samples));
}

TEST(SynthRenderTest, ExtremeSettingsStayFiniteAndInRange) {
    // Each entry is the part of an instrument line after its name, so the loop can put "instrument
    // i" in front. Together they cover the pluck, tone and noise kinds.
    const std::vector<std::string> instruments = {
        "pluck ratio=32 decay=60 bright=1",
        "pluck ratio=0.01 decay=0.001",
        "tone wave=saw voices=8 detune=1200 sweep=96 sweeptime=0.001 vibrato=1200 rate=50",
        "tone wave=square filter=bp cutoff=24000 q=40 fenv=100 fdecay=0.001 lfo=50 lfocut=48",
        "noise filter=hp cutoff=10 q=0.1 crackle=20000 hiss=10 gain=10 lfo=50 lfodepth=1",
    };
    for (const std::string& inst : instruments) {
        // Every instrument gets the same harsh score: a very high pitch, double velocity, an echo
        // feeding back 95% and an undamped reverb, so that any growth in level has room to run
        // away.
        const AudioClip clip =
            RenderOne("instrument i " + inst +
                      "\nclip c\n  note i 0 0.3 23999hz 2\n  echo time=0.001 feedback=0.95 wet=4\n"
                      "  reverb size=0.95 damp=0 wet=4\nend\n");
        EXPECT_TRUE(engine::ValidateClip(clip)) << inst;
        EXPECT_FALSE(clip.samples.empty()) << inst;
        // The summed result must still be held to a peak of about -3 dB, however loud the parts
        // were.
        EXPECT_LE(Measure(clip).peak, 0.71) << inst;
    }
}

TEST(SynthRenderTest, SeamCheckSeesAJump) {
    struct Case {
        const char* what;
        double cycles;
        bool smooth;
    };
    // Checks the helper itself, so that a pass in the loop tests means something. The quarter
    // cycle breaks the level at the seam, the half cycle only the slope.
    for (const Case& c : std::vector<Case>{{"whole cycles", 40, true},
                                           {"half a cycle over", 40.5, false},
                                           {"a quarter cycle over", 40.25, false}}) {
        // 40 cycles over 8000 samples are 200 samples each, with steps of at most about 628. After
        // 40.5 cycles the seam's step is about as large as the wave's own, but the bend is near
        // 1270 where the wave itself stays around 20.
        std::vector<int16_t> s(8000);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<int16_t>(
                std::lround(20000 * std::sin(2 * 3.14159265358979 * c.cycles * i / s.size())));
        EXPECT_EQ(static_cast<bool>(LoopsSmoothly(s)), c.smooth) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------------
// The shipped clips

class ShippedSoundsTest : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, so the scores are loaded a single time for all of
    // them. The outcome is only stored here; each test asserts ok_ before it touches a clip.
    static void SetUpTestSuite() {
        bank_ = new kemet::SoundBank;
        ok_ = bank_->LoadFolder(kSounds, &error_);
    }
    static void TearDownTestSuite() {
        // Setting the pointer to null after the delete leaves no dangling address in the static
        // member.
        delete bank_;
        bank_ = nullptr;
    }
    // Static because GoogleTest makes a new fixture object for each test, while the bank has to
    // outlive them. The tests only read from it, so their order doesn't matter.
    static kemet::SoundBank* bank_;
    static bool ok_;
    static std::string error_;
};

// Static members that aren't inline need one definition outside the class.
kemet::SoundBank* ShippedSoundsTest::bank_ = nullptr;
bool ShippedSoundsTest::ok_ = false;
std::string ShippedSoundsTest::error_;

TEST_F(ShippedSoundsTest, EveryClipTheGameNamesIsThere) {
    ASSERT_TRUE(ok_) << error_;
    for (const std::string& name : kemet::SoundBank::RequiredNames()) {
        // Fatal, because the next line follows the pointer that Get returns.
        ASSERT_TRUE(bank_->Has(name)) << name;
        EXPECT_EQ(bank_->Get(name)->name, name);
    }
}

TEST_F(ShippedSoundsTest, LevelsAreSane) {
    ASSERT_TRUE(ok_) << error_;
    for (const std::string& name : bank_->Names()) {
        const AudioClip& clip = *bank_->Get(name);
        // Adds the clip's name to every failure below, since the checks themselves don't mention
        // it.
        SCOPED_TRACE(name);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_TRUE(engine::ValidateClip(clip));
        const Levels l = Measure(clip);
        EXPECT_GT(clip.LengthSeconds(), 0.02);
        // The comparison is a bool used as 0 or 1: a name containing "Theme" may last up to 8 + 32
        // = 40 s, and any other clip up to 8 s.
        EXPECT_LT(clip.LengthSeconds(), 8.0 + 32.0 * (name.find("Theme") != std::string::npos));
        EXPECT_GT(Db(l.rms), -36.0) << "too quiet to hear";
        // The margin allows peaks from about 0.684 to 0.733 of full scale, so all clips are
        // equally loud at their highest point.
        EXPECT_NEAR(Db(l.peak), -3.0, 0.3) << "peak in dBFS";
        // An offset of 0.001 is about 33 sample levels; more than that could click when the clip
        // starts or stops.
        EXPECT_LT(std::fabs(l.mean), 0.001) << "DC offset";
        // Counts samples at the limits of the 16-bit range. -32767 is included so that both sides
        // are treated alike.
        const auto clipped = std::count_if(clip.samples.begin(), clip.samples.end(),
                                           [](int16_t s) { return s >= 32767 || s <= -32767; });
        EXPECT_EQ(clipped, 0);
    }
}

TEST_F(ShippedSoundsTest, OneShotsStartAndEndInSilence) {
    ASSERT_TRUE(ok_) << error_;
    for (const std::string& name : bank_->Names()) {
        // Themes are skipped because they are loops, which are meant to be sounding at both ends.
        if (name.find("Theme") != std::string::npos) continue;
        const AudioClip& clip = *bank_->Get(name);
        SCOPED_TRACE(name);
        // 200 is about 0.6% of full scale, which leaves room for an attack that begins with the
        // first sample. The end is stricter and has to be exactly zero.
        EXPECT_LT(std::abs(clip.samples.front()), 200);
        EXPECT_EQ(clip.samples.back(), 0);
    }
}

TEST_F(ShippedSoundsTest, ThemesLoopWithoutAJump) {
    ASSERT_TRUE(ok_) << error_;
    for (const char* name : {"menuTheme", "gameTheme"}) {
        const AudioClip& clip = *bank_->Get(name);
        SCOPED_TRACE(name);
        // The 40 s limit agrees with the one for themes in the level test; the lower bound keeps
        // the music from repeating too often.
        EXPECT_GE(clip.LengthSeconds(), 20.0);
        EXPECT_LE(clip.LengthSeconds(), 40.0);
        EXPECT_TRUE(LoopsSmoothly(clip.samples));
        // The music is playing at the loop point, not fading out and in.
        double around = 0;
        // Takes the loudest sample of the first and last 0.1 s together, reading the end backwards
        // from the last sample.
        for (size_t i = 0; i < 4410; ++i)
            around = std::max({around, std::abs(static_cast<double>(clip.samples[i])),
                               std::abs(static_cast<double>(clip.samples[clip.samples.size() - 1 - i]))});
        // A tenth of full scale is -20 dB. A seam joined in silence would pass the smoothness
        // check, so this is what rules it out.
        EXPECT_GT(around, 32768 * 0.1);
    }
}

TEST_F(ShippedSoundsTest, GameThemeIsCalmerThanTheMenuTheme) {
    ASSERT_TRUE(ok_) << error_;
    // Calmer means fewer onsets: count the 10 ms windows whose energy jumps well above the one before.
    auto onsetsPerSecond = [](const AudioClip& clip) {
        // 441 samples are 10 ms at 44100 a second.
        const size_t w = 441;
        std::vector<double> energy;
        // An incomplete window at the end is left out, as its smaller energy couldn't be compared
        // with the others.
        for (size_t i = 0; i + w <= clip.samples.size(); i += w) {
            double e = 0;
            for (size_t j = i; j < i + w; ++j)
                e += static_cast<double>(clip.samples[j]) * clip.samples[j];
            energy.push_back(e);
        }
        int onsets = 0;
        // A window counts when it has more than twice the energy of the one before, plus a fixed
        // floor. The floor, about 48 levels rms over 441 samples, keeps tiny changes in near
        // silence from counting as notes.
        for (size_t i = 1; i < energy.size(); ++i)
            if (energy[i] > 2.0 * energy[i - 1] + 1e6) ++onsets;
        // Divided by the length so that themes of different duration can be compared.
        return onsets / clip.LengthSeconds();
    };
    EXPECT_LT(onsetsPerSecond(*bank_->Get("gameTheme")), onsetsPerSecond(*bank_->Get("menuTheme")));
}

// ---------------------------------------------------------------------------------------------------
// The bank

class SoundBankFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kemet-sounds-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs writable characters, and
        // the path is only correct once it has returned. A failure here is fatal and the test body
        // doesn't run.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code remove_all doesn't throw, so trouble while clearing up can't end the
        // test run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the bank reads the folder. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // A file with one clip per name, each a short tick.
    static std::string Clips(const std::vector<std::string>& names) {
        std::string text = "instrument t tone decay=0.02 sustain=0\n";
        for (const std::string& n : names)
            text += "clip " + n + "\n  note t 0 0.02 A5\nend\n";
        return text;
    }
    fs::path dir_;
};

TEST_F(SoundBankFolderTest, LoadsEveryRequiredClip) {
    Write("all.synth", Clips(kemet::SoundBank::RequiredNames()));
    // Has to be ignored: if it were parsed as a score, its text would make the whole load fail.
    Write("notes.txt", "not a sound file");
    kemet::SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.LoadFolder(dir_, &error)) << error;
    // An equal count means that nothing was loaded twice and nothing came from the other file.
    EXPECT_EQ(bank.Count(), kemet::SoundBank::RequiredNames().size());
}

TEST_F(SoundBankFolderTest, RenderedClipsAreCachedAndReadBackUntilTheScoresChange) {
    // Scores and cache are kept apart, and only the first folder is made here; the bank has to
    // create the cache folder itself.
    fs::path sounds = dir_ / "sounds", cache = dir_ / "cache";
    fs::create_directories(sounds);
    std::ofstream(sounds / "all.synth") << Clips(kemet::SoundBank::RequiredNames());
    std::string error;
    kemet::SoundBank first;
    ASSERT_TRUE(first.LoadFolder(sounds, cache, &error)) << error;
    size_t cached = 0;
    for (const auto& entry : fs::directory_iterator(cache))
        cached += entry.path().extension() == ".wav";
    // One cached file per clip.
    EXPECT_EQ(cached, kemet::SoundBank::RequiredNames().size());

    kemet::SoundBank second;
    ASSERT_TRUE(second.LoadFolder(sounds, cache, &error)) << error;
    // Sample for sample the same, so a clip that has gone through the cache may not lose or round
    // anything.
    EXPECT_EQ(second.Get("win")->samples, first.Get("win")->samples);

    // A changed score renders again and leaves no stale clips behind.
    std::ofstream(sounds / "all.synth")
        << Clips(kemet::SoundBank::RequiredNames()) << "clip extra\n  note t 0 0.02 A4\nend\n";
    // The score now holds one more clip, written after the generated ones and using their
    // instrument t.
    kemet::SoundBank third;
    ASSERT_TRUE(third.LoadFolder(sounds, cache, &error)) << error;
    EXPECT_TRUE(third.Has("extra"));
    cached = 0;
    for (const auto& entry : fs::directory_iterator(cache))
        cached += entry.path().extension() == ".wav";
    // If the files of the earlier score were left beside the new ones, there would be more than
    // one file per clip. Exactly one extra shows that the cache holds the current set only.
    EXPECT_EQ(cached, kemet::SoundBank::RequiredNames().size() + 1);
}

TEST_F(SoundBankFolderTest, FaultsLoadNothingAndSayWhere) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string error;
    };
    // A complete list less one name, so the missing clip is the only fault in that case.
    std::vector<std::string> allButWin = kemet::SoundBank::RequiredNames();
    std::erase(allButWin, "win");
    const std::vector<Case> cases = {
        {"a bad file",
         {{"a.synth", Clips(kemet::SoundBank::RequiredNames())}, {"b.synth", "clip x\n  nope\nend\n"}},
         "b.synth:2: unknown statement 'nope'"},
        {"a missing clip", {{"a.synth", Clips(allButWin)}}, ": no clip for win"},
        {"a name in two files",
         {{"a.synth", Clips(kemet::SoundBank::RequiredNames())}, {"b.synth", Clips({"click"})}},
         "b.synth:2: clip 'click' is already defined at "},
    };
    for (const Case& c : cases) {
        // Empties the folder first, as a b.synth left from the previous case would bring its own
        // fault into this one.
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove(entry.path());
        for (const auto& [name, text] : c.files)
            Write(name, text);
        kemet::SoundBank bank;
        std::string error;
        EXPECT_FALSE(bank.LoadFolder(dir_, &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // Nothing may stay loaded, not even the clips of a file that was fine.
        EXPECT_EQ(bank.Count(), 0u) << c.what;
    }
    kemet::SoundBank bank;
    std::string error;
    // A missing folder is a fault with its own message, not an empty set of sounds.
    EXPECT_FALSE(bank.LoadFolder(dir_ / "missing", &error));
    EXPECT_NE(error.find("not a folder of sounds"), std::string::npos) << error;
}

TEST_F(SoundBankFolderTest, UnknownNameIsNullAndLogged) {
    kemet::SoundBank bank;
    std::string error;
    // LoadText accepts a single clip: the check for required names belongs to loading a folder.
    ASSERT_TRUE(bank.LoadText(Clips({"tick"}), "inline.synth", &error)) << error;
    // Clears what earlier tests logged, so the message found below must come from this lookup.
    engine::Log::Clear();
    EXPECT_NE(bank.Get("tick"), nullptr);
    // An unknown name gives a null pointer and a log entry instead of ending the program, so a
    // caller has to check the result before using it.
    EXPECT_EQ(bank.Get("tock"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Sound 'tock' not found"));
}
