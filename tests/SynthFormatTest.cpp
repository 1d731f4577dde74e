// The synthesiser's text format: faults that name the file and line, pitch names, sequences, repeats
// and tempo, and transposing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/synth/Synth.h"

using engine::ParsePitch;
using engine::ParseSynth;
using engine::SynthClip;

namespace {

// A parse failure is reported with its message but doesn't stop the caller, which gets whatever
// was parsed. Tests therefore assert the number of clips before they index into the result.
std::vector<SynthClip> Parse(const std::string& text) {
    std::vector<SynthClip> clips;
    std::string error;
    EXPECT_TRUE(ParseSynth(text, "test.synth", clips, &error)) << error;
    return clips;
}

}  // namespace

// Each case is a tiny score with one fault, and its expected text fixes both the line blamed and
// the wording.
TEST(SynthFormatTest, FaultsNameTheFileAndLine) {
    struct Case {
        const char* text;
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
        // rfind with position 0 is a starts-with test: the message must begin with the path
        // exactly as it was passed in, folder included. The expected texts hold only the file
        // name, so the folder is checked here.
        EXPECT_EQ(error.rfind("sounds/", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
        EXPECT_TRUE(clips.empty()) << c.text;
    }
}

TEST(SynthFormatTest, PitchNames) {
    struct Case {
        const char* text;
        double hz;  // 0: not a pitch
    };
    // Names follow equal temperament from A4 = 440: C4 is nine semitones lower, 440 * 2^(-9/12) =
    // 261.6256. Sharps and flats go before the octave, the octave is a single digit, letters are
    // upper case, and a value in hz must be above zero.
    const std::vector<Case> cases = {
        {"A4", 440.0},    {"A3", 220.0},     {"C4", 261.6256}, {"F#3", 184.9972}, {"Bb2", 116.5409},
        {"Eb4", 311.127}, {"C#5", 554.3653}, {"D2", 73.41619}, {"220hz", 220.0},  {"55.5hz", 55.5},
        {"H4", 0},        {"A", 0},          {"A10", 0},       {"Ax", 0},         {"a4", 0},
        {"hz", 0},        {"0hz", 0},        {"-3hz", 0},      {"", 0},
    };
    // The tolerance covers the rounding of the table; a refused name has to come back as 0, which
    // no accepted pitch in the table is near.
    for (const Case& c : cases)
        EXPECT_NEAR(ParsePitch(c.text), c.hz, 1e-3) << c.text;
}

TEST(SynthFormatTest, SequencesRepeatsAndTempoMakeNotes) {
    // The seq starts at beat 1 with half-beat steps. After the colon come its steps: a note, "-"
    // to hold, "." to rest, "+" to join a chord.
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
    // The source is the file and the line of the "clip" statement, here the third line of the
    // text.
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
    // Stops the test here on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(c.notes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(c.notes[i].start, want[i].start, 1e-9) << "note " << i;
        EXPECT_NEAR(c.notes[i].length, want[i].length, 1e-9) << "note " << i;
        EXPECT_NEAR(c.notes[i].frequency, want[i].hz, 1e-2) << "note " << i;
        EXPECT_NEAR(c.notes[i].velocity, want[i].velocity, 1e-9) << "note " << i;
    }
}

// -12 semitones is one octave down, which halves 440 to 220. The first note, written above the
// statement, keeps its pitch.
TEST(SynthFormatTest, TransposeMovesTheNotesAfterIt) {
    std::vector<SynthClip> clips =
        Parse("instrument t tone\nclip c\n  note t 0 1 A4\n  transpose -12\n  note t 1 1 A4\nend\n");
    ASSERT_EQ(clips.size(), 1u);
    ASSERT_EQ(clips[0].notes.size(), 2u);
    EXPECT_NEAR(clips[0].notes[0].frequency, 440.0, 1e-9);
    EXPECT_NEAR(clips[0].notes[1].frequency, 220.0, 1e-9);
}
